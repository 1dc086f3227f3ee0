import { startPointerDrag, type PointerDragOptions } from "./pointerDrag";

type Step = ["move" | "up" | "cancel", number, number, number?] | ["key", string] | ["blur"] | ["lost", "handle" | "icon"];

function pointer(type: string, clientX: number, clientY: number, pointerId = 1): Event {
  const event = new MouseEvent(type, { clientX, clientY, cancelable: true, bubbles: true });
  Object.defineProperty(event, "pointerId", { value: pointerId });
  return event;
}

/** A press at (100, 100) on a handle holding an icon, then the steps; the log of every callback. */
function drag(options: Partial<PointerDragOptions>, steps: Step[], button = 0) {
  document.body.innerHTML = `<button id="handle"><svg id="icon"></svg></button>`;
  const handle = document.getElementById("handle")!;
  const captured = new Set<number>();
  handle.setPointerCapture = (id) => void captured.add(id);
  handle.releasePointerCapture = (id) => void captured.delete(id);
  handle.hasPointerCapture = (id) => captured.has(id);
  document.body.style.cursor = "help";
  const log: string[] = [];
  const session = startPointerDrag(
    { pointerId: 1, clientX: 100, clientY: 100, button },
    {
      threshold: 6,
      capture: handle,
      onStart: (at) => log.push(`start ${at.clientX},${at.clientY}`),
      onMove: (at) => log.push(`move ${at.clientX},${at.clientY} ${document.body.style.cursor}`),
      onDrop: (at) => log.push(`drop ${at.clientX},${at.clientY}`),
      onEnd: (outcome) => log.push(`end ${outcome}`),
      ...options,
    },
  );
  for (const step of steps) {
    if (step[0] === "key") window.dispatchEvent(new KeyboardEvent("keydown", { key: step[1] }));
    else if (step[0] === "blur") window.dispatchEvent(new Event("blur"));
    else if (step[0] === "lost") document.getElementById(step[1])!.dispatchEvent(pointer("lostpointercapture", 0, 0));
    else window.dispatchEvent(pointer(`pointer${step[0]}`, step[1], step[2], step[3]));
  }
  return { log, session, captured, cursor: document.body.style.cursor };
}

describe("pointer drag", () => {
  // A spy left on the window would count the next test's listeners too.
  afterEach(() => vi.restoreAllMocks());

  it.each<[string, Partial<PointerDragOptions>, Step[], string[]]>([
    [
      "a press released within the threshold is a click",
      {},
      [
        ["move", 103, 104],
        ["up", 104, 104],
      ],
      ["end click"],
    ],
    [
      "the threshold distance starts the drag, which drops at the release",
      {},
      [
        ["move", 106, 100],
        ["move", 150, 120],
        ["up", 160, 130],
      ],
      ["start 106,100", "move 106,100 help", "move 150,120 help", "drop 160,130", "end drop"],
    ],
    [
      "threshold 0 starts at the first move",
      { threshold: 0 },
      [
        ["move", 101, 100],
        ["up", 101, 100],
      ],
      ["start 101,100", "move 101,100 help", "drop 101,100", "end drop"],
    ],
    [
      "other pointers are ignored",
      {},
      [
        ["move", 300, 300, 2],
        ["up", 300, 300, 2],
        ["up", 101, 101],
      ],
      ["end click"],
    ],
    [
      "Escape ends the drag without a drop",
      {},
      [
        ["move", 150, 100],
        ["key", "Escape"],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "end cancel"],
    ],
    [
      "other keys do nothing",
      {},
      [
        ["move", 150, 100],
        ["key", "Enter"],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "drop 150,100", "end drop"],
    ],
    [
      "a drag may keep going past Escape",
      { cancelOnEscape: false },
      [
        ["move", 150, 100],
        ["key", "Escape"],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "drop 150,100", "end drop"],
    ],
    [
      "a cancelled pointer ends it",
      {},
      [
        ["move", 150, 100],
        ["cancel", 150, 100],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "end cancel"],
    ],
    [
      "leaving the window ends it when asked",
      { cancelOnBlur: true },
      [["move", 150, 100], ["blur"]],
      ["start 150,100", "move 150,100 help", "end cancel"],
    ],
    [
      "leaving the window does not end it otherwise",
      {},
      [["move", 150, 100], ["blur"], ["up", 150, 100]],
      ["start 150,100", "move 150,100 help", "drop 150,100", "end drop"],
    ],
    [
      "losing the capture ends it",
      {},
      [
        ["move", 150, 100],
        ["lost", "handle"],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "end cancel"],
    ],
    [
      "losing the capture may drop where the pointer last was",
      { lostCapture: "drop" },
      [
        ["move", 150, 100],
        ["move", 170, 110],
        ["lost", "handle"],
      ],
      ["start 150,100", "move 150,100 help", "move 170,110 help", "drop 170,110", "end drop"],
    ],
    [
      "a child giving up a touch's capture is no loss",
      {},
      [
        ["move", 150, 100],
        ["lost", "icon"],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 help", "drop 150,100", "end drop"],
    ],
    [
      "the grabbing cursor shows while dragging",
      { grabbingCursor: true },
      [
        ["move", 150, 100],
        ["up", 150, 100],
      ],
      ["start 150,100", "move 150,100 grabbing", "drop 150,100", "end drop"],
    ],
  ])("%s", (_label, options, steps, expected) => {
    const { log, captured, cursor } = drag(options, steps);
    expect(log).toEqual(expected);
    // However it ended, the capture and the body are given back and nothing more arrives.
    expect(captured.size).toBe(0);
    expect(cursor).toBe("help");
    window.dispatchEvent(pointer("pointermove", 400, 400));
    window.dispatchEvent(pointer("pointerup", 400, 400));
    expect(log).toEqual(expected);
  });

  it.each([1, 2])("ignores a press with button %i", (button) => {
    const added = vi.spyOn(window, "addEventListener");
    const { log, session, captured } = drag(
      {},
      [
        ["move", 150, 100],
        ["up", 150, 100],
      ],
      button,
    );
    expect(session).toBeNull();
    expect(log).toEqual([]);
    expect(captured.size).toBe(0);
    expect(added).not.toHaveBeenCalled();
  });

  it("captures the pointer while it runs, cancels once, and stops when a start refuses", () => {
    const { log, session, captured } = drag({}, [["move", 150, 100]]);
    expect(session?.started).toBe(true);
    expect(captured.has(1)).toBe(true);
    session?.cancel();
    session?.cancel();
    expect(log).toEqual(["start 150,100", "move 150,100 help", "end cancel"]);
    expect(captured.size).toBe(0);

    let refusing: ReturnType<typeof startPointerDrag> = null;
    const refused = drag({ onStart: () => refusing?.cancel() }, []);
    refusing = refused.session;
    window.dispatchEvent(pointer("pointermove", 150, 100));
    expect(refused.log).toEqual(["end cancel"]);
  });

  it("cancels the browser's own action of a started drag's moves and release only", () => {
    drag({}, []);
    const early = pointer("pointermove", 102, 100);
    window.dispatchEvent(early);
    const late = pointer("pointermove", 150, 100);
    window.dispatchEvent(late);
    const release = pointer("pointerup", 150, 100);
    window.dispatchEvent(release);
    expect([early.defaultPrevented, late.defaultPrevented, release.defaultPrevented]).toEqual([false, true, true]);
  });
});
