// Company documents in the real executable under Xvfb: pdf.js runs with its
// bundled worker under the shell's content-security policy and draws the first
// page of a 100-page PDF of several MB; a 5 MiB upload passes through the
// shell's HTTP facility whole; a download saved through the real save dialog
// (typed and confirmed as a user would) holds exactly the stand-in's bytes.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm, stat } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, apiGet, apiOk, apiSignIn } from "../support/service.mjs";

const X11_TOOL = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../build/desktop/tests/gui/velmora_x11_window_tool",
);
const execFileAsync = promisify(execFile);
const button = (label) =>
  `[...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === ${JSON.stringify(label)} || b.textContent.trim() === ${JSON.stringify(label)})`;
const dialogText = (text) =>
  `return Boolean(document.querySelector("dialog[open]")?.textContent.includes(${JSON.stringify(text)}));`;

describeDesktop("company documents in the desktop shell", () => {
  const desktop = useDesktopShell("documents", { account: DEMO_OWNER, path: "/app/documents" });
  let shell;
  let owner;
  before(async () => {
    ({ shell } = desktop);
    owner = await apiSignIn(DEMO_OWNER);
    await shell.waitFor(`return Boolean(${button("View Equipment manual")});`, {
      message: "the documents list",
      timeoutMs: 30_000,
    });
  });

  it("draws the first page of a 100-page PDF of several MB with pdf.js under the shell's policy", async () => {
    const started = Date.now();
    await shell.click(button("View Equipment manual"));
    await shell.waitFor(
      `const canvas = document.querySelector("dialog[open] canvas");
       const loading = document.querySelector("dialog[open]")?.textContent.includes("Loading");
       return Boolean(canvas && canvas.width > 0 && !loading);`,
      { message: "the drawn first page", timeoutMs: 30_000 },
    );
    console.log(`first page of a 100-page PDF drawn ${Date.now() - started} ms after View (including the view request)`);
    assert.equal(await shell.run(dialogText("Page 1 of 100")), true);
    assert.equal(await shell.run(dialogText("could not be displayed")), false);
    const inked = await shell.run(`
      const canvas = document.querySelector("dialog[open] canvas");
      const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let dark = 0;
      for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 3] > 0 && pixels[i] < 128) dark += 1;
      return dark;`);
    assert.ok(inked > 500, `the page holds drawn text (${inked} dark pixels)`);
    await shell.click(button("Close"));
    await shell.waitFor(`return document.querySelector("dialog[open]") === null;`, { message: "the viewer closed" });
    // Again, with the renderer and its worker script already loaded.
    const again = Date.now();
    await shell.click(button("View Equipment manual"));
    await shell.waitFor(
      `const canvas = document.querySelector("dialog[open] canvas");
       return Boolean(canvas && canvas.width > 0 && !document.querySelector("dialog[open]").textContent.includes("Loading"));`,
      { message: "the drawn first page, again", timeoutMs: 30_000 },
    );
    console.log(`first page drawn ${Date.now() - again} ms after View with the renderer loaded`);
    await shell.click(button("Close"));
    await shell.waitFor(`return document.querySelector("dialog[open]") === null;`, { message: "the viewer closed" });
  });

  it("uploads a 5 MiB file through the shell's HTTP facility whole", async () => {
    await shell.click(button("Upload Document"));
    await shell.waitFor(`return Boolean(document.querySelector("form[aria-label='Upload a document']"));`, {
      message: "the upload form",
    });
    await shell.type(`document.querySelector("form[aria-label='Upload a document'] input:not([type=file])")`, "Five mebibytes");
    await shell.run(`
      const bytes = new Uint8Array(5 * 1024 * 1024);
      for (let i = 0; i < bytes.length; i += 1) bytes[i] = 97 + (i % 26);
      const input = document.querySelector("form[aria-label='Upload a document'] input[type=file]");
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], "five.txt", { type: "text/plain" }));
      input.files = transfer.files;
      input.dispatchEvent(new Event("change", { bubbles: true }));
      return true;`);
    const started = Date.now();
    await shell.click(`document.querySelector("form[aria-label='Upload a document'] button[type=submit]")`);
    await shell.waitFor(
      `return document.body.textContent.includes("Document uploaded.") || Boolean(document.querySelector("[role=alert]"));`,
      {
        message: "the upload's outcome",
        timeoutMs: 60_000,
      },
    );
    console.log(`5 MiB upload completed ${Date.now() - started} ms after Upload`);
    assert.equal(await shell.run(`return document.body.textContent.includes("Document uploaded.");`), true);
    const stored = (await apiOk("GET", "/documents", owner)).find((document) => document.title === "Five mebibytes");
    assert.equal(stored.size_bytes, 5 * 1024 * 1024);
    const bytes = Buffer.from(await (await apiGet(`/documents/${stored.id}/download`, owner)).arrayBuffer());
    assert.equal(bytes[0], 97);
    assert.equal(bytes[bytes.length - 1], 97 + ((bytes.length - 1) % 26));
  });

  it("saves a document through the real save dialog with exactly the stand-in's bytes", async () => {
    const folder = await mkdtemp(path.join(os.tmpdir(), "velmora-saved-"));
    try {
      // The dialog offers the document's own file name; the folder is typed before it.
      const target = path.join(folder, "site-safety-guide.pdf");
      // As a user would, scroll to the row first: rows off screen are not drawn until scrolled to,
      // and the driver will not press a button that is not drawn.
      await shell.run(
        `${button("Download Site safety guide")}.scrollIntoView({ block: "center" }); await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return true;`,
      );
      await shell.click(button("Download Site safety guide"));
      const env = { ...process.env, DISPLAY: shell.display };
      await execFileAsync(X11_TOOL, ["wait", "Company Document", "20000"], { env, timeout: 25_000 });
      await execFileAsync(X11_TOOL, ["prepend", "Company Document", `${folder}/`], { env, timeout: 25_000 });
      const deadline = Date.now() + 20_000;
      while (!(await stat(target).catch(() => null))?.size && Date.now() < deadline)
        await new Promise((resolve) => setTimeout(resolve, 150));
      const guide = (await apiOk("GET", "/documents", owner)).find((document) => document.title === "Site safety guide");
      const expected = Buffer.from(await (await apiGet(`/documents/${guide.id}/download`, owner)).arrayBuffer());
      await shell.waitFor(`return !document.body.textContent.includes("Downloading…");`, { message: "the download finished" });
      assert.ok((await readFile(target)).equals(expected), "the saved file holds the stand-in's bytes");
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });
});
