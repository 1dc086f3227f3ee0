import { createDocumentPointerDrag } from "./documentPointerDrag";

function pointer(type: string, x: number, y: number, pointerId = 1): Event {
  const event = new MouseEvent(type, { clientX: x, clientY: y, cancelable: true, bubbles: true });
  Object.defineProperty(event, "pointerId", { value: pointerId });
  return event;
}

function setup({ disabled = false } = {}) {
  document.body.innerHTML = `
    <button data-document-drop-target="3" id="safety"><span id="inside">Safety</span></button>
    <button data-document-drop-target="unfiled" id="all">All Files</button>
    <button data-document-drop-target="9" id="stale">Gone</button>
    <div id="plain">nothing</div>
    <button id="handle">Move</button>`;
  const handle = document.getElementById("handle")!;
  const captured = new Set<number>();
  handle.setPointerCapture = (id: number) => void captured.add(id);
  handle.releasePointerCapture = (id: number) => void captured.delete(id);
  handle.hasPointerCapture = (id: number) => captured.has(id);
  const positions: Record<string, string> = {
    "100,100": "inside",
    "200,100": "all",
    "300,100": "stale",
    "400,100": "plain",
    "12,12": "inside",
  };
  const state = { disabled, views: [] as unknown[], moves: [] as unknown[] };
  const controller = createDocumentPointerDrag({
    isDisabled: () => state.disabled,
    folderIds: () => [3, 4],
    onTargetInView: (target) => state.views.push(target),
    onMove: (id, target) => state.moves.push([id, target]),
    elementAt: (x, y) => document.getElementById(positions[`${x},${y}`] ?? "") ?? null,
  });
  const press = (x: number, y: number, extra: Partial<{ pointerId: number; isPrimary: boolean; button: number }> = {}) => ({
    pointerId: 1,
    isPrimary: true,
    button: 0,
    clientX: x,
    clientY: y,
    currentTarget: handle,
    preventDefault: vi.fn(),
    ...extra,
  });
  const moveTo = (x: number, y: number, pointerId = 1) => window.dispatchEvent(pointer("pointermove", x, y, pointerId));
  const releaseAt = (x: number, y: number, pointerId = 1) => window.dispatchEvent(pointer("pointerup", x, y, pointerId));
  return { controller, state, captured, press, moveTo, releaseAt, handle };
}

describe("documentPointerDrag", () => {
  it.each([
    ["a folder", 100, 100, 3],
    ["All Files", 200, 100, null],
  ])("moves the document onto %s, highlighting it on the way, and releases the capture", (_, x, y, target) => {
    const { controller, state, captured, press, moveTo, releaseAt } = setup();
    const down = press(10, 10);
    controller.start(7, down);
    expect(down.preventDefault).toHaveBeenCalled();
    expect(captured.has(1)).toBe(true);
    moveTo(x, y);
    releaseAt(x, y);
    expect(state.views).toEqual([target, undefined]);
    expect(state.moves).toEqual([[7, target]]);
    expect(captured.size).toBe(0);
  });

  it.each([
    ["less than 5 px from the start", [], 13, 13],
    ["back within 5 px of the start", [[100, 100]], 12, 12],
    ["over an element without a target", [], 400, 100],
    ["over a folder not in the list", [], 300, 100],
  ])("moves nothing when released %s", (_, path, x, y) => {
    const { controller, state, press, moveTo, releaseAt } = setup();
    controller.start(7, press(10, 10));
    for (const [px, py] of path) moveTo(px, py);
    moveTo(x, y);
    releaseAt(x, y);
    expect(state.moves).toEqual([]);
    expect(state.views.filter((view) => view !== undefined)).toEqual(path.length > 0 ? [3] : []);
    expect(state.views.at(-1)).toBeUndefined();
  });

  it.each([
    ["a second pointer", { isPrimary: false }],
    ["another button", { button: 2 }],
  ])("does not start for %s", (_, extra) => {
    const { controller, press } = setup();
    controller.start(7, press(10, 10, extra));
    expect(controller.active).toBe(false);
  });

  it("ignores another pointer's moves, and a second start while one runs", () => {
    const { controller, state, press, moveTo, releaseAt } = setup();
    controller.start(7, press(10, 10));
    controller.start(8, press(10, 10));
    moveTo(100, 100, 2);
    releaseAt(100, 100, 2);
    expect(controller.active).toBe(true);
    moveTo(100, 100);
    releaseAt(100, 100);
    expect(state.moves).toEqual([[7, 3]]);
  });

  it.each([
    ["a cancelled pointer", () => window.dispatchEvent(pointer("pointercancel", 100, 100))],
    ["Escape", () => window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }))],
    ["the window losing focus", () => window.dispatchEvent(new Event("blur"))],
    ["lost capture", () => document.getElementById("handle")!.dispatchEvent(pointer("lostpointercapture", 0, 0))],
  ])("%s ends the drag without a move and clears the highlight", (_, stop) => {
    const { controller, state, captured, press, moveTo, releaseAt } = setup();
    controller.start(7, press(10, 10));
    moveTo(100, 100);
    stop();
    releaseAt(100, 100);
    expect(state.views).toEqual([3, undefined]);
    expect(state.moves).toEqual([]);
    expect(captured.size).toBe(0);
    expect(controller.active).toBe(false);
  });

  it("ends without a move when disabled mid-drag or left, and does not start while disabled", () => {
    const disabledMidway = setup();
    disabledMidway.controller.start(7, disabledMidway.press(10, 10));
    disabledMidway.moveTo(100, 100);
    disabledMidway.state.disabled = true;
    disabledMidway.moveTo(200, 100);
    disabledMidway.releaseAt(200, 100);
    expect(disabledMidway.state.moves).toEqual([]);
    expect(disabledMidway.controller.active).toBe(false);

    const left = setup();
    left.controller.start(7, left.press(10, 10));
    left.moveTo(100, 100);
    left.controller.forget();
    left.releaseAt(100, 100);
    expect(left.state.moves).toEqual([]);
    expect(left.state.views.at(-1)).toBeUndefined();

    const disabled = setup({ disabled: true });
    disabled.controller.start(7, disabled.press(10, 10));
    expect(disabled.controller.active).toBe(false);
  });
});
