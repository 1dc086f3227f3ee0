// The intelligence page in the real executable under Xvfb: "Copy Checklist"
// with nothing selected reaches the display's clipboard with every fact, read
// back by pasting it into a text area with the keyboard.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { pastedClipboardText } from "../support/desktopShell.mjs";
import { DEMO_OWNER } from "../support/service.mjs";

const button = (label) =>
  `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;

describeDesktop("intelligence page in the desktop shell", () => {
  const desktop = useDesktopShell("intelligence", {
    account: DEMO_OWNER,
    path: "/app/intelligence",
    heading: "Velmora Intelligence",
  });
  let shell;
  before(async () => {
    ({ shell } = desktop);
  });

  it("puts the checklist of every fact on the clipboard", async () => {
    await shell.waitFor(
      `return ${button("Copy")}?.disabled === false && document.querySelectorAll("main section[aria-label] button[aria-expanded]").length === 7;`,
      {
        message: "the seven sections",
      },
    );
    // Clicked through the driver, as a user would: the copy then runs inside a user gesture.
    await shell.click(button("Copy"));
    await shell.waitFor(`return Boolean(${button("Copy Checklist")});`, { message: "the copy menu" });
    await shell.click(button("Copy Checklist"));

    const copied = await pastedClipboardText(shell, (text) => text.startsWith("☐ Business Health: Active Projects - "), {
      message: "the checklist on the clipboard",
    });
    const lines = copied.split("\n");
    assert.ok(
      lines.every((line) => line.startsWith("☐ ")),
      "one unticked line per fact",
    );
    assert.ok(
      lines.some((line) => line.startsWith("☐ Timeline Highlights: ")),
      "the last section's facts too",
    );
  });
});
