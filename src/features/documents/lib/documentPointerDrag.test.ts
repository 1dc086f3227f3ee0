import { createDocumentPointerDrag } from "./documentPointerDrag";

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
  const positions: Record<string, string> = { "100,100": "inside", "200,100": "all", "300,100": "stale", "400,100": "plain" };
  const state = { disabled, views: [] as unknown[], moves: [] as unknown[] };
  const controller = createDocumentPointerDrag({
    isDisabled: () => state.disabled,
    folderIds: () => [3, 4],
    onTargetInView: (target) => state.views.push(target),
    onMove: (id, target) => state.moves.push([id, target]),
    elementAt: (x, y) => document.getElementById(positions[`${x},${y}`] ?? "") ?? null,
  });
  const event = (x: number, y: number, extra: Partial<{ pointerId: number; isPrimary: boolean; button: number }> = {}) => ({
    pointerId: 1,
    isPrimary: true,
    button: 0,
    clientX: x,
    clientY: y,
    currentTarget: handle,
    preventDefault: vi.fn(),
    ...extra,
  });
  return { controller, state, captured, event };
}

describe("documentPointerDrag", () => {
  it.each([
    ["a folder", 100, 100, 3],
    ["All Files", 200, 100, null],
  ])("moves the document onto %s, highlighting it on the way, and releases the capture", (_, x, y, target) => {
    const { controller, state, captured, event } = setup();
    controller.start(7, event(10, 10));
    expect(captured.has(1)).toBe(true);
    controller.move(event(x, y));
    controller.finish(event(x, y));
    expect(state.views).toEqual([target, undefined]);
    expect(state.moves).toEqual([[7, target]]);
    expect(captured.size).toBe(0);
  });

  it.each([
    ["less than 5 px from the start", 13, 13],
    ["over an element without a target", 400, 100],
    ["over a folder not in the list", 300, 100],
  ])("moves nothing when released %s", (_, x, y) => {
    const { controller, state, event } = setup();
    controller.start(7, event(10, 10));
    controller.move(event(x, y));
    controller.finish(event(x, y));
    expect(state.views).toEqual([undefined, undefined]);
    expect(state.moves).toEqual([]);
  });

  it.each([
    ["a second pointer", { isPrimary: false }],
    ["another button", { button: 2 }],
  ])("does not start for %s", (_, extra) => {
    const { controller, event } = setup();
    controller.start(7, event(10, 10, extra));
    expect(controller.active).toBe(false);
  });

  it("ignores another pointer's moves, and a second start while one runs", () => {
    const { controller, state, event } = setup();
    controller.start(7, event(10, 10));
    controller.start(8, event(10, 10));
    controller.move(event(100, 100, { pointerId: 2 }));
    controller.finish(event(100, 100, { pointerId: 2 }));
    expect(controller.active).toBe(true);
    controller.finish(event(100, 100));
    expect(state.moves).toEqual([[7, 3]]);
  });

  it.each([
    ["cancel", (c: ReturnType<typeof setup>) => c.controller.cancel(c.event(100, 100))],
    ["Escape or blur", (c: ReturnType<typeof setup>) => c.controller.forget()],
    ["being disabled mid-drag", (c: ReturnType<typeof setup>) => ((c.state.disabled = true), c.controller.move(c.event(100, 100)))],
  ])("%s ends the drag without a move and clears the highlight", (_, stop) => {
    const context = setup();
    context.controller.start(7, context.event(10, 10));
    context.controller.move(context.event(100, 100));
    stop(context);
    context.controller.finish(context.event(100, 100));
    expect(context.state.views.at(-1)).toBeUndefined();
    expect(context.state.moves).toEqual([]);
    expect(context.captured.size).toBe(0);
    expect(context.controller.active).toBe(false);
  });

  it("does not start while disabled", () => {
    const { controller, event } = setup({ disabled: true });
    controller.start(7, event(10, 10));
    expect(controller.active).toBe(false);
  });
});
