// The command bridge in the real executable: calls from the main window's
// embedded page are answered; calls from a frame or from a page of another
// origin are refused; printing reaches the calling web view's print (this test
// build answers its print dialog "cancel" without showing it).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { openShellSession } from "./harness.mjs";

let session;

/** Runs `body` (an async function source taking `ipc`) in the page and answers {ok} or {err}. */
function inPage(body) {
  return session.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async (ipc) => { ${body} })(window.__VELMORA_IPC__).then((ok) => done({ ok }), (err) => done({ err: String(err) }));
  `);
}

before(async () => {
  session = await openShellSession({ env: { VELMORA_TEST_PRINT_CANCEL: "1" } });
  await session.waitForPage();
});

after(async () => {
  await session?.close().catch(() => {});
});

test("a call from the main window's page resolves with the command's answer", async () => {
  assert.deepEqual(await inPage("return await ipc.invoke('get_native_session');"), { ok: { accessToken: null } });
  assert.deepEqual(await inPage("return ipc.metadata.currentWindow.label;"), { ok: "main" });
  assert.deepEqual(await inPage("return await ipc.invoke('native_location_current');"), { err: "unavailable" });
  assert.deepEqual(await inPage("return await ipc.invoke('Get_native_session');"), {
    err: "Command Get_native_session not found",
  });
  assert.deepEqual(await inPage("return await ipc.invoke('dialog.open', {});"), {
    err: "Command dialog.open not allowed by ACL",
  });
  assert.deepEqual(await inPage("return await ipc.invoke('sign_in_windows', { email: 'a@b.c' });"), {
    err: "invalid args `password` for command `sign_in_windows`: command sign_in_windows missing required key password",
  });
  assert.deepEqual(
    await inPage("return await ipc.invoke('native_calendar_delete_event', { payload: { externalEventId: '' } });"),
    {
      err: "Apple Calendar is not available on this device.",
    },
  );
});

test("an event emitted by the page comes back through the shell to its listener", async () => {
  const answer = await inPage(`
    const heard = [];
    const unlisten = await ipc.listen("bridge-check", (payload) => heard.push(payload));
    await ipc.invoke("event.emit", { event: "bridge-check", payload: { n: 1 } });
    for (let i = 0; i < 50 && heard.length === 0; i++) await new Promise((r) => setTimeout(r, 20));
    unlisten();
    return heard;
  `);
  assert.deepEqual(answer, { ok: [{ n: 1 }] });
});

test("a frame inside the page cannot call commands", async () => {
  const answer = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const frame = document.createElement("iframe");
    frame.src = "/index.html?frame=1";
    frame.onload = async () => {
      const w = frame.contentWindow;
      const channel = w.webkit.messageHandlers.velmoraIpc;
      const post = async (message) => {
        const reply = await channel.postMessage(JSON.stringify(message));
        return typeof reply === "string" ? JSON.parse(reply) : reply;
      };
      done({
        bridge: typeof w.__VELMORA_IPC__,
        withoutKey: await post({ command: "get_native_session", args: {} }),
        guessedKey: await post({ key: "0".repeat(64), command: "get_native_session", args: {} }),
      });
      frame.remove();
    };
    document.body.appendChild(frame);
  `);
  const refusal = { ok: false, error: "Command refused: the message does not come from the window's bridge" };
  assert.equal(answer.bridge, "undefined");
  assert.deepEqual(answer.withoutKey, refusal);
  assert.deepEqual(answer.guessedKey, refusal);
});

test("printing runs the print of the calling web view and answers null", async () => {
  // The shell prints the view itself (not through the page's window.print) and
  // tells the page "afterprint" once its dialog is done, here cancelled.
  const answer = await inPage(`
    const calls = [];
    const original = window.print;
    window.print = function () { calls.push("print"); return original.apply(this, arguments); };
    const afterprint = new Promise((resolve) => window.addEventListener("afterprint", () => resolve(true), { once: true }));
    const value = await ipc.invoke("print_finance_document", { ignored: true });
    const heard = await Promise.race([afterprint, new Promise((resolve) => setTimeout(() => resolve(false), 10000))]);
    window.print = original;
    return { value, calls, heard };
  `);
  assert.deepEqual(answer, { ok: { value: null, calls: [], heard: true } });
});

test("a page of another origin in the main window may call nothing", async () => {
  await session.navigate("about:blank");
  assert.deepEqual(await inPage("return await ipc.invoke('get_native_session');"), {
    err: "Command get_native_session not allowed by ACL",
  });
  assert.deepEqual(await inPage("return await ipc.invoke('event.listen', { event: 'x' });"), {
    err: "Command event.listen not allowed by ACL",
  });
});
