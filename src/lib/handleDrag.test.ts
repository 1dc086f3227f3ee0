import { followHandleDrag } from "./handleDrag";

function pointer(type: string, pointerId: number, clientX: number, clientY: number): Event {
  const event = new MouseEvent(type, { clientX, clientY, cancelable: true });
  Object.defineProperty(event, "pointerId", { value: pointerId });
  return event;
}

function setup() {
  const handle = document.createElement("button");
  handle.setPointerCapture = vi.fn();
  handle.hasPointerCapture = vi.fn(() => true);
  handle.releasePointerCapture = vi.fn();
  document.body.style.cursor = "help";
  document.body.style.userSelect = "text";
  const calls: string[] = [];
  const end = followHandleDrag(handle, { pointerId: 1, clientX: 100, clientY: 100 }, {
    onMove: (event) => calls.push(`move ${event.clientX},${event.clientY}`),
    onDrop: (event) => calls.push(`drop ${event.clientX},${event.clientY}`),
    onEnd: () => calls.push("end"),
  });
  const body = () => [document.body.style.cursor, document.body.style.userSelect];
  return { handle, calls, end, body };
}

describe("followHandleDrag", () => {
  it("starts after 6 px, ignores other pointers and restores the body on the drop", () => {
    const { handle, calls, body } = setup();
    window.dispatchEvent(pointer("pointermove", 1, 103, 104));
    window.dispatchEvent(pointer("pointermove", 2, 300, 300));
    expect(calls).toEqual([]);
    expect(body()).toEqual(["help", "text"]);
    const move = pointer("pointermove", 1, 106, 100);
    window.dispatchEvent(move);
    expect(move.defaultPrevented).toBe(true);
    expect(body()).toEqual(["grabbing", "none"]);
    window.dispatchEvent(pointer("pointerup", 1, 120, 130));
    expect(calls).toEqual(["move 106,100", "drop 120,130", "end"]);
    expect(body()).toEqual(["help", "text"]);
    expect(handle.releasePointerCapture).toHaveBeenCalledWith(1);
    // The listeners are gone.
    window.dispatchEvent(pointer("pointermove", 1, 200, 200));
    expect(calls).toHaveLength(3);
  });

  it("drops nothing after a plain press, and ends once however it ends", () => {
    const still = setup();
    window.dispatchEvent(pointer("pointermove", 1, 102, 102));
    window.dispatchEvent(pointer("pointerup", 1, 102, 102));
    expect(still.calls).toEqual(["end"]);

    const cancelled = setup();
    window.dispatchEvent(pointer("pointermove", 1, 120, 120));
    window.dispatchEvent(pointer("pointercancel", 1, 120, 120));
    cancelled.end();
    expect(cancelled.calls).toEqual(["move 120,120", "end"]);
    expect(cancelled.body()).toEqual(["help", "text"]);

    const left = setup();
    window.dispatchEvent(pointer("pointermove", 1, 120, 120));
    left.end();
    expect(left.body()).toEqual(["help", "text"]);
  });
});
