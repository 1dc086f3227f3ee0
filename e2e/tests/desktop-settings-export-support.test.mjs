// The owner's settings in the real executable under Xvfb: the data export saved through the
// shell's own save dialog (a dismissed dialog first, then a save of the same archive without a
// second export), an export too long to be handed over whole saved byte for byte from its stream,
// and written raw through a one-time address that only the top frame of the page
// that asked can use, once, "Check for Updates" answered at once without any check, and "Email Support"
// handed to the mail handler registered in the test's own XDG data folder, or, with none, the
// page's fallback sentence while the window stays where it is.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { chmod, mkdir, readFile, readdir, rm, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { unzipSync, strFromU8 } from "fflate";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, SERVICE_URL, apiSignIn, receivedRequests } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const X11_TOOL = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../build/desktop/tests/gui/velmora_x11_window_tool",
);
const execFileAsync = promisify(execFile);
const SUPPORT_URL = "mailto:support@velmora.app?subject=VELMORA%20support";
const OPEN_ERROR = "Your email app couldn’t be opened. Copy the email address to use it in webmail.";

/** The paths of every request the stand-in has received so far. */
const requestedPaths = async () =>
  (await (await fetch(`${SERVICE_URL}/__control/requests`)).json()).map((request) => request.path);

const sectionSummary = (title) =>
  `[...document.querySelectorAll("main details > summary")].find((summary) => summary.textContent.includes(${JSON.stringify(title)}))`;
const buttonNamed = (label) =>
  `[...document.querySelectorAll("main button, main a")].find((element) => element.textContent.trim() === ${JSON.stringify(label)})`;

describeDesktop("owner settings in the desktop shell", () => {
  // The user's own configuration must not offer a mail handler: the test's folders alone decide.
  const desktop = useDesktopShell("settings-export", {
    env: () => ({ XDG_CONFIG_HOME: configHome() }),
    beforeLaunch: () => mkdir(configHome()),
  });
  const configHome = () => path.join(desktop.dataHome, "config");
  let shell;
  let xdgDataHome;
  const x11 = (...args) => execFileAsync(X11_TOOL, args, { env: { ...process.env, DISPLAY: shell.display }, timeout: 25_000 });
  const pageText = () => shell.run(`return document.querySelector("main").textContent;`);

  before(async () => {
    ({ shell, shellHome: xdgDataHome } = desktop);
    // Watched from the first look-up on, so a handler added later is seen.
    await mkdir(path.join(xdgDataHome, "applications"), { recursive: true });
    await shell.signIn(DEMO_OWNER);
    await shell.goTo("/app/settings");
    await shell.waitFor(
      `return document.querySelector("main h1")?.textContent === "Velmora Settings" && document.body.textContent.includes("${DEMO_OWNER.email}");`,
      {
        message: "the settings page",
        timeoutMs: 30000,
      },
    );
  });

  it("saves the export through the save dialog after a dismissed one, without building it twice", async () => {
    await shell.click(sectionSummary("Export Your Data"));
    await shell.click(buttonNamed("Export Your Data"));
    await x11("wait", "Export Your Data", "30000");
    await x11("close", "Export Your Data");
    await shell.waitFor(`return ${buttonNamed("Save Export Again")} !== undefined;`, {
      message: "the export held after the dismissed dialog",
    });
    assert.ok((await pageText()).includes("Save cancelled. You can try saving again."));

    const folder = path.join(desktop.dataHome, "saved");
    await mkdir(folder);
    await shell.click(buttonNamed("Save Export Again"));
    await x11("wait", "Export Your Data", "20000");
    await x11("prepend", "Export Your Data", `${folder}/`);
    await shell.waitFor(`return document.querySelector("main").textContent.includes("Your export was saved.");`, {
      message: "the saved notice",
      timeoutMs: 30000,
    });
    const saved = await readFile(path.join(folder, "velmora-data-export.zip"));
    assert.deepEqual([...saved.subarray(0, 4)], [0x50, 0x4b, 0x03, 0x04]);
    const files = unzipSync(new Uint8Array(saved));
    assert.ok(strFromU8(files["records/businesses.json"]).includes("Summit Roofing Co."));
    assert.equal(
      (await receivedRequests("/settings/data-export")).length,
      1,
      "one export for the dismissed and the accepted dialog",
    );
    assert.ok(await shell.run(`return ${buttonNamed("Export Your Data")} !== undefined;`));
  });

  it("saves an export too long to be handed over whole byte for byte, read as a stream", async () => {
    // Just over the transport's whole-body limit (32 MiB), so the answer streams from its address into the page's buffer.
    const setMode = (body) =>
      fetch(`${API_BASE_URL}/__test__/settings/data-export`, {
        method: "PUT",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(body),
      });
    assert.equal((await setMode({ mode: "large", bytes: 33 * 1024 * 1024 })).status, 204);
    try {
      const token = await apiSignIn();
      const expected = Buffer.from(
        await (
          await fetch(`${API_BASE_URL}/settings/data-export`, { method: "POST", headers: { Authorization: `Bearer ${token}` } })
        ).arrayBuffer(),
      );
      assert.ok(expected.length > 33 * 1024 * 1024);
      if (!(await shell.run(`return ${buttonNamed("Export Your Data")} !== undefined;`)))
        await shell.click(sectionSummary("Export Your Data"));
      const folder = path.join(desktop.dataHome, "large");
      await mkdir(folder);
      await shell.click(buttonNamed("Export Your Data"));
      // The dialog opens once the whole archive arrived, which a busy machine can take a while for.
      for (
        let tries = 5;
        !(await x11("wait", "Export Your Data", "20000").then(
          () => true,
          () => false,
        ));
        tries -= 1
      )
        assert.ok(tries > 1, "the save dialog opened");
      await x11("prepend", "Export Your Data", `${folder}/`);
      await shell.waitFor(`return document.querySelector("main").textContent.includes("Your export was saved.");`, {
        message: "the saved notice",
        timeoutMs: 120000,
      });
      const saved = await readFile(path.join(folder, "velmora-data-export.zip"));
      assert.equal(saved.length, expected.length);
      assert.equal(
        createHash("sha256").update(saved).digest("hex"),
        createHash("sha256").update(expected).digest("hex"),
        "the saved file is the service's archive",
      );
      await rm(folder, { recursive: true, force: true });
    } finally {
      await setMode({ mode: "zip" });
    }
  });

  it("writes a chosen file only through its own address, once, from the top frame of the page that asked", async () => {
    const folder = path.join(desktop.dataHome, "addressed");
    await mkdir(folder);
    // Opens the save dialog for a write address (the page's command, as the save path sends it) and accepts it in `folder`.
    // With `size`, the file may come in pieces.
    const chooseFile = async (name, size) => {
      await shell.run(
        `window.__testWriteAddress = window.__VELMORA_IPC__.invoke("dialog.save", { defaultPath: args[0], title: "Write Address", writeAddress: true, ...(args[1] === null ? {} : { size: args[1] }) }); return true;`,
        name,
        size ?? null,
      );
      await x11("wait", "Write Address", "20000");
      await x11("prepend", "Write Address", `${folder}/`);
      return shell.run(`return await window.__testWriteAddress;`);
    };
    const STATUS = `const status = async (promise) => { try { return (await promise).status; } catch (e) { return "failed: " + e; } };`;

    const refused = await chooseFile("refused.bin");
    assert.equal(refused.path, path.join(folder, "refused.bin"));
    assert.match(refused.writeAddress, /^\/__velmora\/body\/[0-9a-f]{32}$/);
    const refusals = await shell.run(
      `${STATUS}
      const address = args[0];
      const frame = document.createElement("iframe");
      document.body.append(frame);
      const fromFrame = await status(frame.contentWindow.fetch(address, { method: "POST", body: "from a frame" }));
      frame.remove();
      const withoutKey = await status(fetch(address, { method: "POST", body: "without the key" }));
      const afterwards = await status(window.__VELMORA_IPC__.body(address, { body: new TextEncoder().encode("too late") }));
      const guessed = await status(window.__VELMORA_IPC__.body("/__velmora/body/" + "0123456789abcdef".repeat(2), { body: "guess" }));
      return { fromFrame, withoutKey, afterwards, guessed };`,
      refused.writeAddress,
    );
    assert.deepEqual(refusals, { fromFrame: 404, withoutKey: 404, afterwards: 404, guessed: 404 });
    assert.deepEqual(await readdir(folder), [], "nothing written for a refused claim");

    const chosen = await chooseFile("bytes.bin");
    const written = await shell.run(
      `${STATUS}
      const bytes = new Uint8Array(3 * 1024 * 1024 + 5);
      for (let i = 0; i < bytes.length; i += 65536) crypto.getRandomValues(bytes.subarray(i, Math.min(bytes.length, i + 65536)));
      const response = await window.__VELMORA_IPC__.body(args[0], { body: bytes });
      const again = await status(window.__VELMORA_IPC__.body(args[0], { body: new TextEncoder().encode("again") }));
      const digest = [...new Uint8Array(await crypto.subtle.digest("SHA-256", bytes))].map((b) => b.toString(16).padStart(2, "0")).join("");
      return { status: response.status, cache: response.headers.get("cache-control"), again, digest };`,
      chosen.writeAddress,
    );
    const file = await readFile(chosen.path);
    assert.deepEqual({ ...written, digest: undefined }, { status: 204, cache: "no-store", again: 404, digest: undefined });
    assert.equal(file.length, 3 * 1024 * 1024 + 5);
    assert.equal(createHash("sha256").update(file).digest("hex"), written.digest, "the file holds the bytes sent, unchanged");
    assert.deepEqual(await readdir(folder), ["bytes.bin"], "no temporary file left beside it");

    // A file of announced length in pieces: each piece's answer names the next piece's one-time address.
    // One script per piece, so that each stays short on a busy machine.
    const sizes = [1024 * 1024, 1024 * 1024, 7];
    const digest = await shell.run(
      `
      window.__testPieces = args[0].map((size) => {
        const bytes = new Uint8Array(size);
        for (let i = 0; i < size; i += 65536) crypto.getRandomValues(bytes.subarray(i, Math.min(size, i + 65536)));
        return bytes;
      });
      const whole = new Blob(window.__testPieces);
      return [...new Uint8Array(await crypto.subtle.digest("SHA-256", await whole.arrayBuffer()))].map((b) => b.toString(16).padStart(2, "0")).join("");`,
      sizes,
    );
    const pieced = await chooseFile(
      "pieces.bin",
      sizes.reduce((a, b) => a + b, 0),
    );
    const answers = [];
    let address = pieced.writeAddress;
    for (let piece = 0; piece < sizes.length; piece += 1) {
      const answer = await shell.run(
        `${STATUS}
        const response = await window.__VELMORA_IPC__.body(args[0], { body: window.__testPieces[args[1]] });
        const spent = await status(window.__VELMORA_IPC__.body(args[0], { body: new TextEncoder().encode("again") }));
        return { status: response.status, next: response.headers.get("x-velmora-next"), spent };`,
        address,
        piece,
      );
      answers.push({ ...answer, next: answer.next === null ? null : /^\/__velmora\/body\/[0-9a-f]{32}$/.test(answer.next) });
      address = answer.next;
    }
    assert.deepEqual(answers, [
      { status: 204, next: true, spent: 404 },
      { status: 204, next: true, spent: 404 },
      { status: 204, next: null, spent: 404 },
    ]);
    assert.equal(
      createHash("sha256")
        .update(await readFile(pieced.path))
        .digest("hex"),
      digest,
      "the pieces, byte for byte",
    );
    assert.deepEqual((await readdir(folder)).sort(), ["bytes.bin", "pieces.bin"]);

    // A sequence left after its first piece, its next address claimed from a frame: nothing under the chosen name, nothing beside it.
    const left = await chooseFile("left.bin", 1024 * 1024);
    const cut = await shell.run(
      `${STATUS}
      const response = await window.__VELMORA_IPC__.body(args[0], { body: new Uint8Array(512 * 1024) });
      const next = response.headers.get("x-velmora-next");
      const frame = document.createElement("iframe");
      document.body.append(frame);
      const fromFrame = await status(frame.contentWindow.fetch(next, { method: "POST", body: "from a frame" }));
      frame.remove();
      const afterwards = await status(window.__VELMORA_IPC__.body(next, { body: new Uint8Array(512 * 1024) }));
      return { status: response.status, fromFrame, afterwards };`,
      left.writeAddress,
    );
    assert.deepEqual(cut, { status: 204, fromFrame: 404, afterwards: 404 });
    assert.deepEqual((await readdir(folder)).sort(), ["bytes.bin", "pieces.bin"], "nothing kept of the abandoned sequence");
  });

  it("answers Check for Updates at once without checking", async () => {
    const before = new Set(await requestedPaths());
    await shell.click(buttonNamed("Check for Updates"));
    await shell.waitFor(
      `return document.querySelector("main").textContent.includes("Update checks are available in the VELMORA macOS application.");`,
      {
        message: "the update message",
      },
    );
    assert.ok(await shell.run(`return ${buttonNamed("Check for Updates")} !== undefined;`), "never shown as checking");
    // Only the page's usual reads reach the service meanwhile; nothing asks about updates.
    const during = (await requestedPaths()).filter((requested) => !before.has(requested));
    assert.deepEqual(
      during.filter((requested) => /update|release|version/i.test(requested)),
      [],
    );
  });

  it("shows the fallback sentence without a mail handler, then opens the registered one", async () => {
    await shell.click(buttonNamed("Email Support"));
    await shell.waitFor(`return document.querySelector("main").textContent.includes(${JSON.stringify(OPEN_ERROR)});`, {
      message: "the open-error sentence",
    });
    assert.equal(await shell.run(`return location.pathname;`), "/app/settings");
    assert.deepEqual(await shell.openedLinks(), []);

    // A mail handler of the test's own, found through the shell's XDG data folder.
    const received = path.join(desktop.dataHome, "mail-handler.txt");
    const script = path.join(desktop.dataHome, "mail-handler.sh");
    await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${received}'\n`);
    await chmod(script, 0o755);
    const applications = path.join(xdgDataHome, "applications");
    await writeFile(
      path.join(applications, "velmora-test-mail.desktop"),
      `[Desktop Entry]\nType=Application\nName=Test Mail\nExec=${script} %u\nMimeType=x-scheme-handler/mailto;\nNoDisplay=true\n`,
    );
    await writeFile(
      path.join(applications, "mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/mailto=velmora-test-mail.desktop\n",
    );

    // The shell notices the new handler through its folder watch; click until the handler runs.
    const lines = await eventually(
      async () => {
        const text = await readFile(received, "utf8").catch(() => null);
        if (text !== null) return text.split("\n").filter(Boolean);
        if (await shell.run(`return ${buttonNamed("Email Support")} !== undefined;`))
          await shell.click(buttonNamed("Email Support"));
        return null;
      },
      (value) => value !== null,
      { timeoutMs: 20_000, message: "the mail handler's call" },
    );
    // A second click can land while the first call's handler is still starting: each call carries the same address.
    assert.deepEqual([...new Set(lines)], [SUPPORT_URL]);
    assert.equal(await shell.run(`return location.pathname;`), "/app/settings");
    await shell.waitFor(`return !document.querySelector("main").textContent.includes(${JSON.stringify(OPEN_ERROR)});`, {
      message: "the error cleared",
    });
  });
});
