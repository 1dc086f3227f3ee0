// The page-facing facilities in the real executable: a request of the main
// window's page goes through the native HTTP facility to the local service
// stand-in and comes back whole; a URL outside the service's API never leaves
// the process; the save dialog opens and a dismissed dialog answers nothing;
// the window and notification operations answer.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { openShellSession, xwindow } from "./harness.mjs";
import { createServiceServer } from "../../../local-service/src/app.mjs";
import { DEFAULT_DEMO_PASSWORD, DEMO_OWNER_EMAIL } from "../../../local-service/src/store/index.mjs";

// The executable was built for this base URL (the Makefile passes the same value to CMake).
const API_BASE = process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1";
const apiUrl = new URL(API_BASE);

let service;
const seenPaths = [];
let session;

before(async () => {
  service = createServiceServer();
  service.prependListener("request", (req) => seenPaths.push(req.url));
  await new Promise((resolve, reject) => {
    service.once("error", reject);
    service.listen(Number(apiUrl.port || 80), apiUrl.hostname, resolve);
  });
  session = await openShellSession();
  await session.waitForPage();
});

after(async () => {
  await session?.close().catch(() => {});
  service?.closeAllConnections();
  await new Promise((resolve) => service?.close(resolve));
});

/**
 * Runs one request through the facility's commands, as the page's transport
 * does, and answers {status, statusText, headers, text} or {err}.
 */
function facilityFetch(url, { method = "GET", headers = [], body = null } = {}) {
  return session.executeAsync(
    `
    const [url, method, headers, body, done] = arguments;
    const ipc = window.__VELMORA_IPC__;
    (async () => {
      const rid = await ipc.invoke("http.fetch", { url, method, headers, body: body === null ? null : btoa(body) });
      const head = await ipc.invoke("http.fetch_send", { rid });
      let text = "";
      for (;;) {
        const chunk = await ipc.invoke("http.fetch_read_body", { rid: head.rid });
        text += atob(chunk.data);
        if (chunk.done) break;
      }
      return { status: head.status, statusText: head.statusText, headers: head.headers, text };
    })().then(done, (err) => done({ err: String(err) }));
  `,
    url,
    method,
    headers,
    body,
  );
}

test("a sign-in and a current-user request reach the local service through the facility", async () => {
  const login = await facilityFetch(`${API_BASE}/auth/login`, {
    method: "POST",
    headers: [["Content-Type", "application/json"]],
    body: JSON.stringify({ email: DEMO_OWNER_EMAIL, password: DEFAULT_DEMO_PASSWORD }),
  });
  assert.equal(login.err, undefined, login.err);
  assert.equal(login.status, 200);
  const token = JSON.parse(login.text).access_token;
  assert.ok(token, "the answer carries a token");

  const me = await facilityFetch(`${API_BASE}/auth/me`, { headers: [["Authorization", `Bearer ${token}`]] });
  assert.equal(me.status, 200);
  assert.equal(JSON.parse(me.text).email, DEMO_OWNER_EMAIL);
  assert.ok(me.headers.some(([name, value]) => name === "content-type" && value.includes("application/json")));

  const anonymous = await facilityFetch(`${API_BASE}/auth/me`);
  assert.equal(anonymous.status, 401);
});

test("a URL outside the service's API is refused, named, and never sent", async () => {
  const before = seenPaths.length;
  for (const url of [`${apiUrl.origin}/index.html`, `${API_BASE}/../__control/reset`, `${API_BASE}/%2e%2e/x`]) {
    const answer = await facilityFetch(url);
    assert.ok(answer.err, `${url} was not refused`);
    assert.ok(answer.err.includes(url), answer.err);
  }
  // The signed-in page may fetch its own data meanwhile: only the refused addresses must stay unsent.
  const strays = seenPaths.slice(before).filter((path) => !path.startsWith(`${apiUrl.pathname}/`) || /\.\.|%2e/i.test(path));
  assert.deepEqual(strays, []);
});

test("window and notification operations answer the page", async () => {
  const answer = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const ipc = window.__VELMORA_IPC__;
    (async () => ({
      show: await ipc.invoke("window.show", {}),
      unminimize: await ipc.invoke("window.unminimize", {}),
      focus: await ipc.invoke("window.set_focus", {}),
      granted: typeof (await ipc.invoke("notification.is_permission_granted", {})),
      saveWithBadFilters: await ipc.invoke("dialog.save", { filters: "zip" }).catch((e) => String(e)),
      writeAnywhere: await ipc.invoke("fs.write_file", { path: "/tmp/velmora-gui-probe", data: "" }).catch((e) => String(e)),
    }))().then(done, (err) => done({ err: String(err) }));
  `);
  assert.equal(answer.err, undefined, answer.err);
  assert.equal(answer.show, null);
  assert.equal(answer.unminimize, null);
  assert.equal(answer.focus, null);
  assert.equal(answer.granted, "boolean");
  assert.match(answer.saveWithBadFilters, /`filters`/);
  assert.match(answer.writeAnywhere, /save dialog/);
});

test("the save dialog opens with the page's title and answers null when dismissed", async () => {
  const title = "Save Your Export";
  const pending = session.executeAsync(
    `
    const [title, done] = arguments;
    window.__VELMORA_IPC__
      .invoke("dialog.save", { title, defaultPath: "velmora-data-export.zip", filters: [{ name: "ZIP archive", extensions: ["zip"] }] })
      .then((path) => done({ path }), (err) => done({ err: String(err) }));
  `,
    title,
  );
  await xwindow.waitFor(title);
  await xwindow.close(title);
  assert.deepEqual(await pending, { path: null });
});
