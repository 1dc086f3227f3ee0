import { installFileDropGuard } from "./fileDropGuard";

function drop(target: EventTarget, types: string[]): Event {
  const event = new Event("drop", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: { types } });
  target.dispatchEvent(event);
  return event;
}

describe("installFileDropGuard", () => {
  let remove: () => void;
  beforeEach(() => {
    document.body.innerHTML = `<div id="zone"></div><input id="file" type="file"><input id="off" type="file" disabled><input id="text" type="text">`;
    remove = installFileDropGuard();
  });
  afterEach(() => remove());

  it.each([
    ["a file outside any input", "zone", ["Files"], true],
    ["a file onto a text input", "text", ["Files"], true],
    ["a file onto a disabled file input", "off", ["Files"], true],
    ["a file onto an enabled file input", "file", ["Files"], false],
    ["plain text outside any input", "zone", ["text/plain"], false],
  ])("dropping %s: default prevented = %s", (_name, id, types, prevented) => {
    expect(drop(document.getElementById(id)!, types).defaultPrevented).toBe(prevented);
  });

  it("lets the event propagate and can be removed", () => {
    const seen = vi.fn();
    window.addEventListener("drop", seen);
    drop(document.getElementById("zone")!, ["Files"]);
    expect(seen).toHaveBeenCalled();
    window.removeEventListener("drop", seen);
    remove();
    expect(drop(document.getElementById("zone")!, ["Files"]).defaultPrevented).toBe(false);
  });
});
