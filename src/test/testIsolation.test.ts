// @vitest-environment node
import { needsIsolation } from "../../web-build/testIsolation";

describe("which test files need a worker of their own", () => {
  it.each([
    ["a replaced module", `vi.mock("@/lib/api", () => ({}));`],
    ["a member set on the window", `window.matchMedia = () => query;`],
    ["a member deleted from the window", `delete window.localStorage;`],
    ["a property defined on the navigator", `Object.defineProperty(navigator, "onLine", { value: false });`],
    ["a property defined on the root element", `Object.defineProperty(document.documentElement, "scrollHeight", { value: 9 });`],
    ["a property defined on a prototype", `Object.defineProperty(HTMLCanvasElement.prototype, "getContext", { value });`],
    ["a prototype member set by hand", `HTMLCanvasElement.prototype.getContext = () => null;`],
    ["the process environment", `process.env.TZ = "UTC";`],
    ["the query library's managers", `onlineManager.setOnline(false);`],
    ["a style set on the root element", `document.documentElement.style.colorScheme = "dark";`],
    ["a style set on the body", `document.body.style.cursor = "help";`],
  ])("%s", (_label, text) => {
    expect(needsIsolation(text)).toBe(true);
  });

  it.each([
    ["a zone through the stubbed environment", `vi.stubEnv("TZ", "America/Denver");`],
    ["a stubbed global", `vi.stubGlobal("print", printing);`],
    ["a property of the file's own event", `Object.defineProperty(event, "pointerId", { value: 3 });`],
    [
      "the document's body, head and title",
      `document.body.innerHTML = "<p></p>"; document.head.innerHTML = ""; document.title = "x";`,
    ],
    ["the shell's bridge set and deleted", `window.__VELMORA_IPC__ = fake; delete window.__VELMORA_IPC__;`],
    ["a listed navigator member, also through a cast", `delete (navigator as { clipboard?: unknown }).clipboard;`],
    ["a listed navigator member defined", `Object.defineProperty(window.navigator, "userAgent", { value, configurable: true });`],
    ["a listed prototype member", `Element.prototype.scrollIntoView = vi.fn();`],
    ["a mention in a comment line", `// vi.mock would replace the module for every later file\n  // process.env.TZ is set below`],
    ["a comparison", `expect(window.location.pathname === "/").toBe(true);`],
  ])("not for %s", (_label, text) => {
    expect(needsIsolation(text)).toBe(false);
  });

  it("still isolates a file that sets an unlisted member beside a listed one", () => {
    expect(needsIsolation(`window.__VELMORA_IPC__ = fake;\nwindow.scrollTo = vi.fn();`)).toBe(true);
  });
});
