import { copyText } from "./copyText";

function stubClipboard(writeText?: (text: string) => Promise<void>) {
  Object.defineProperty(navigator, "clipboard", {
    configurable: true,
    value: writeText ? { writeText } : undefined,
  });
}

/** Records what the copy command saw: the selected text of an off-screen, read-only text area. */
function stubCopyCommand() {
  const seen: Array<{ text: string; readOnly: boolean; left: string }> = [];
  const execCommand = vi.fn((command: string) => {
    const area = document.activeElement instanceof HTMLTextAreaElement ? document.activeElement : null;
    const found = area ?? document.body.querySelector("textarea");
    if (command === "copy" && found) {
      seen.push({ text: found.value, readOnly: found.readOnly, left: found.style.left });
    }
    return true;
  });
  Object.defineProperty(document, "execCommand", { configurable: true, value: execCommand });
  return { execCommand, seen };
}

afterEach(() => {
  delete (navigator as { clipboard?: unknown }).clipboard;
  delete (document as { execCommand?: unknown }).execCommand;
});

describe("copyText", () => {
  it("writes through the clipboard interface when it accepts", async () => {
    const writeText = vi.fn(async () => {});
    stubClipboard(writeText);
    const { execCommand } = stubCopyCommand();

    await copyText("☐ Frame walls");

    expect(writeText).toHaveBeenCalledWith("☐ Frame walls");
    expect(execCommand).not.toHaveBeenCalled();
  });

  it.each([
    ["refuses", () => stubClipboard(() => Promise.reject(new DOMException("denied", "NotAllowedError")))],
    ["is missing", () => stubClipboard(undefined)],
  ])("falls back to the copy command silently when the clipboard %s", async (_label, setup) => {
    setup();
    const { seen } = stubCopyCommand();

    await expect(copyText("line one\nline two")).resolves.toBeUndefined();

    expect(seen).toEqual([{ text: "line one\nline two", readOnly: true, left: "-9999px" }]);
    expect(document.body.querySelector("textarea")).toBeNull();
  });

  it("settles even when the copy command throws", async () => {
    stubClipboard(undefined);
    Object.defineProperty(document, "execCommand", {
      configurable: true,
      value: () => {
        throw new Error("unsupported");
      },
    });
    await expect(copyText("x")).resolves.toBeUndefined();
    expect(document.body.querySelector("textarea")).toBeNull();
  });
});
