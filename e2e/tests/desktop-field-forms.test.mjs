// Field reports in the real executable under Xvfb: a 12-megapixel photo made
// in the page is prepared by the web view's own canvas and JPEG encoder, and
// what reaches the stand-in is checked as a JPEG of the scaled size; "Save
// Photo" opens the shell's save dialog.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, apiSignIn, receivedRequests, apiGet as api } from "../support/service.mjs";
import { jpegFrameSize } from "../../local-service/src/shared/jpeg.mjs";

const FOREMAN = { email: "frankie.foreman@velmora.test", password: DEMO_OWNER.password };
const X11_TOOL = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../build/desktop/tests/gui/velmora_x11_window_tool",
);
const execFileAsync = promisify(execFile);

const button = (label) =>
  `[...document.querySelectorAll("button")].find((b) => b.textContent.trim().startsWith(${JSON.stringify(label)}))`;

describeDesktop("field reports in the desktop shell", () => {
  const desktop = useDesktopShell("forms");
  let shell;
  before(() => ({ shell } = desktop));

  it("stores a photo made in the page as a 1920 × 1440 JPEG and offers it to the save dialog", async () => {
    const token = await apiSignIn(FOREMAN);
    const pending = await (await api("/field-forms/reports?business_id=2&status=pending&limit=1000&offset=0", token)).json();
    const report = pending.find((entry) => entry.definition.title === "End-of-day report");
    await shell.signIn(FOREMAN);
    await shell.goTo("/app/forms");
    await shell.waitFor(`return Boolean(${button("End-Of-Day Report")});`, { timeoutMs: 30_000, message: "the Assigned list" });
    await shell.click(button("End-Of-Day Report"));
    await shell.waitFor(`return document.body.textContent.includes("Report Date: ${report.due_date}");`, {
      message: "the open report",
    });

    // The picture is drawn and encoded by the web view itself, then handed to "Choose Photo" as a picked file.
    const madeType = await shell.run(`
      const canvas = document.createElement("canvas");
      canvas.width = 4000;
      canvas.height = 3000;
      const context = canvas.getContext("2d");
      const gradient = context.createLinearGradient(0, 0, 4000, 3000);
      gradient.addColorStop(0, "#3a6ea5");
      gradient.addColorStop(1, "#f2c14e");
      context.fillStyle = gradient;
      context.fillRect(0, 0, 4000, 3000);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      const file = new File([blob], "made-in-the-page.png", { type: blob.type });
      const input = [...document.querySelectorAll("label")].find((label) => label.textContent.trim() === "Choose Photo").querySelector("input");
      const transfer = new DataTransfer();
      transfer.items.add(file);
      input.files = transfer.files;
      input.dispatchEvent(new Event("change", { bubbles: true }));
      return blob.type;
    `);
    assert.equal(madeType, "image/png");
    await shell.waitFor(
      `return document.body.textContent.includes("Photo attached to this report.") || document.body.textContent.includes("Your photo is still here");`,
      {
        timeoutMs: 60_000,
        message: "the attachment's outcome",
      },
    );
    assert.equal(
      await shell.run(`return document.body.textContent.includes("Photo attached to this report.");`),
      true,
      "the photo was attached",
    );

    const [upload] = await receivedRequests(`/field-forms/reports/${report.id}/photos`);
    assert.ok(upload.body.file_url.startsWith("data:image/jpeg;base64,"), "the web view encoded JPEG");
    const photos = await (
      await api(`/field-forms/projects/${report.project_id}/photos?offset=0&report_id=${report.id}`, token)
    ).json();
    assert.equal(photos.length, 1);
    const stored = Buffer.from(await (await api(`/field-forms/photos/${photos[0].id}/download`, token)).arrayBuffer());
    assert.deepEqual([stored[0], stored[1]], [0xff, 0xd8]);
    assert.deepEqual(jpegFrameSize(stored), { width: 1920, height: 1440 });

    await shell.waitFor(`return Boolean(${button("Save Photo")});`, { message: "the photo card" });
    await shell.click(button("Save Photo"));
    const env = { ...process.env, DISPLAY: shell.display };
    await execFileAsync(X11_TOOL, ["wait", "Project photo", "20000"], { env, timeout: 25_000 });
    await execFileAsync(X11_TOOL, ["close", "Project photo"], { env });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(
      await shell.run(`return document.body.textContent.includes("Unable to save photo.");`),
      false,
      "a dismissed dialog is no failure",
    );
  });
});
