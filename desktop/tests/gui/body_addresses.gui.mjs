// Raw HTTP bodies in the real executable: the page's transport moves a large
// binary body up and down through one-time addresses byte for byte, streamed
// or handed over whole by the shell's web-process extension, and an address
// serves only the top frame of the page that asked for it, once: a frame, a
// reused or guessed id, another window or a page after navigation get 404,
// whichever way it is claimed.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { createServer } from "node:http";

import { openShellSession, waitUntil } from "./harness.mjs";

// The executable was built for this base URL (the Makefile passes the same value to CMake).
const API_BASE = process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1";
const apiUrl = new URL(API_BASE);
const received = [];
let server;
let session;

function pattern(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i += 1) bytes[i] = (i * 131 + (i >> 11)) & 0xff;
  return bytes;
}

before(async () => {
  server = createServer((req, res) => {
    const url = new URL(req.url, API_BASE);
    if (url.pathname === `${apiUrl.pathname}/test/bytes`) {
      const body = pattern(Number(url.searchParams.get("size")));
      res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": body.length });
      return res.end(body);
    }
    if (url.pathname === `${apiUrl.pathname}/test/echo` && req.method === "POST") {
      const parts = [];
      req.on("data", (d) => parts.push(d));
      req.on("end", () => {
        const body = Buffer.concat(parts);
        received.push({
          length: body.length,
          sha256: createHash("sha256").update(body).digest("hex"),
          type: req.headers["content-type"],
        });
        // Chunked (unknown length), with a head of its own that the page must see.
        res.writeHead(201, "Stored", { "Content-Type": req.headers["content-type"] ?? "application/octet-stream" }).end(body);
      });
      return;
    }
    res.writeHead(404).end();
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(Number(apiUrl.port || 80), apiUrl.hostname, resolve);
  });
  session = await openShellSession();
  await session.waitForPage();
  await session.executeAsync(`
    const done = arguments[0];
    const wait = () => (window.__VELMORA_DESKTOP_FETCH__ ? done(true) : setTimeout(wait, 50));
    wait();
  `);
});

after(async () => {
  await session?.close().catch(() => {});
  server?.closeAllConnections();
  await new Promise((resolve) => server?.close(resolve));
});

/** Runs `body` (an async function source with `ipc`, `api` and `arg`) in the page; answers {ok} or {err}. */
function inPage(body, arg = null) {
  return session.executeAsync(
    `
    const [api, arg, done] = arguments;
    (async (ipc) => { ${body} })(window.__VELMORA_IPC__).then((ok) => done({ ok }), (err) => done({ err: String(err) }));
  `,
    API_BASE,
    arg,
  );
}

// Page helper: a download through the facility's commands, answering its head.
const HEAD = `
  const head = async (size) => {
    const rid = await ipc.invoke("http.fetch", { method: "GET", url: api + "/test/bytes?size=" + size, headers: [] });
    return ipc.invoke("http.fetch_send", { rid, rawBody: true });
  };
`;

test("a multi-megabyte binary body goes up and comes back byte for byte through addresses, under the service's head", async () => {
  const answer = await inPage(`
    const size = 6 * 1024 * 1024 + 7;
    const sent = new Uint8Array(size);
    for (let i = 0; i < size; i += 65536) crypto.getRandomValues(sent.subarray(i, Math.min(size, i + 65536)));
    const response = await window.__VELMORA_DESKTOP_FETCH__(api + "/test/echo", {
      method: "POST", body: new Blob([sent], { type: "application/x-test" }),
    });
    const blob = await response.clone().blob();
    const back = new Uint8Array(await response.arrayBuffer());
    const hex = async (b) => [...new Uint8Array(await crypto.subtle.digest("SHA-256", b))]
      .map((x) => x.toString(16).padStart(2, "0")).join("");
    return { status: response.status, statusText: response.statusText, type: response.headers.get("content-type"),
             blobType: blob.type, blobSize: blob.size, length: back.length, same: back.length === size && back.every((b, i) => b === sent[i]),
             sha256: await hex(sent) };
  `);
  assert.equal(answer.err, undefined, answer.err);
  assert.deepEqual(
    [answer.ok.status, answer.ok.statusText, answer.ok.type, answer.ok.blobType, answer.ok.blobSize],
    [201, "Stored", "application/x-test", "application/x-test", 6 * 1024 * 1024 + 7],
    "the answer carries the service's head, not the address's",
  );
  assert.equal(answer.ok.length, 6 * 1024 * 1024 + 7);
  assert.ok(answer.ok.same, "the body came back unchanged");
  assert.deepEqual(received.at(-1), { length: 6 * 1024 * 1024 + 7, sha256: answer.ok.sha256, type: "application/x-test" });
});

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

test("with the shell's web-process extension, bodies asked for whole are handed over in one piece both ways, byte for byte", async () => {
  const down = 5 * 1024 * 1024 + 3;
  const up = 4 * 1024 * 1024 + 1;
  const answer = await inPage(
    `${HEAD}
    const hex = async (b) => [...new Uint8Array(await crypto.subtle.digest("SHA-256", b))]
      .map((x) => x.toString(16).padStart(2, "0")).join("");
    // Only the bridge holds the extension's carrier; the page's own scripts never see it.
    const hidden = !("__VELMORA_BODY_CARRIER__" in window);

    const h = await head(arg.down);
    const got = await ipc.body(h.bodyAddress, { whole: true });
    const bytes = await got.arrayBuffer();

    const sent = new Uint8Array(arg.up);
    for (let i = 0; i < sent.length; i += 65536) crypto.getRandomValues(sent.subarray(i, Math.min(sent.length, i + 65536)));
    const started = await ipc.invoke("http.fetch", { method: "POST", url: api + "/test/echo", bodyAddress: true,
                                                     headers: [["content-type", "application/x-test"]] });
    const put = await ipc.body(started.bodyAddress, { body: sent, whole: true });
    await ipc.invoke("http.fetch_send", { rid: started.rid });
    await ipc.invoke("http.fetch_cancel_body", { rid: started.rid });

    // The page's transport asks for a body of announced length whole.
    const viaTransport = await (await window.__VELMORA_DESKTOP_FETCH__(api + "/test/bytes?size=" + arg.down)).arrayBuffer();
    return { hidden, carried: got.url === "" && put.url === "", status: got.status, cache: got.headers.get("cache-control"),
             length: bytes.byteLength, sha256: await hex(bytes), putStatus: put.status, sent: await hex(sent),
             transport: await hex(viaTransport) };
  `,
    { down, up },
  );
  assert.equal(answer.err, undefined, answer.err);
  const expected = sha256(pattern(down));
  assert.deepEqual(
    { ...answer.ok, sent: undefined },
    {
      hidden: true,
      carried: true,
      status: 200,
      cache: "no-store",
      length: down,
      sha256: expected,
      putStatus: 204,
      sent: undefined,
      transport: expected,
    },
    "handed over by the extension (a built answer, not the address's), byte for byte",
  );
  assert.deepEqual(received.at(-1), { length: up, sha256: answer.ok.sent, type: "application/x-test" });
});

test("large bodies get an address that is served once, no-store, while small ones stay inline", async () => {
  const answer = await inPage(`${HEAD}
    const small = await head(1000);
    const large = await head(3 * 1024 * 1024);
    const first = await ipc.body(large.bodyAddress);
    const bytes = new Uint8Array(await first.arrayBuffer());
    const again = await ipc.body(large.bodyAddress);
    await ipc.invoke("http.fetch_cancel_body", { rid: small.rid });
    return { small: small.bodyAddress ?? null, address: large.bodyAddress, status: first.status,
             cache: first.headers.get("cache-control"), length: bytes.length, again: again.status };
  `);
  assert.equal(answer.err, undefined, answer.err);
  assert.equal(answer.ok.small, null);
  assert.match(answer.ok.address, /^\/__velmora\/body\/[0-9a-f]{32}$/);
  assert.equal(answer.ok.status, 200);
  assert.equal(answer.ok.cache, "no-store");
  assert.equal(answer.ok.length, 3 * 1024 * 1024);
  assert.equal(answer.ok.again, 404, "a reused address answers 404");
});

test("a guessed id, a claim without the bridge and a frame's claim answer 404", async () => {
  const answer = await inPage(`${HEAD}
    const status = async (promise) => { try { return (await promise).status; } catch (e) { return "failed: " + e; } };
    const guessed = await status(ipc.body("/__velmora/body/" + "0123456789abcdef".repeat(2)));
    const guessedWhole = await status(ipc.body("/__velmora/body/" + "0123456789abcdef".repeat(2), { whole: true }));
    const reused = await head(1 << 20);
    const firstWhole = await status(ipc.body(reused.bodyAddress, { whole: true }));
    const againWhole = await status(ipc.body(reused.bodyAddress, { whole: true }));
    const againStreamed = await status(ipc.body(reused.bodyAddress));

    // The page's own script, knowing the address but not the key.
    const bare = await head(1 << 20);
    const withoutKey = await status(fetch(bare.bodyAddress, { cache: "no-store" }));
    const afterwards = await status(ipc.body(bare.bodyAddress));  // spent by the refused claim

    // A frame of the same origin, given the address.
    const frame = document.createElement("iframe");
    document.body.append(frame);
    await new Promise((r) => setTimeout(r, 50));
    const framed = await head(1 << 20);
    const fromFrame = await status(frame.contentWindow.fetch(framed.bodyAddress, { cache: "no-store" }));
    const frameHasBridge = frame.contentWindow.__VELMORA_IPC__ !== undefined;
    const frameHasCarrier = "__VELMORA_BODY_CARRIER__" in frame.contentWindow;
    frame.remove();
    return { guessed, guessedWhole, firstWhole, againWhole, againStreamed, withoutKey, afterwards, fromFrame, frameHasBridge,
             frameHasCarrier, spentAfterFrame: await status(ipc.body(framed.bodyAddress, { whole: true })) };
  `);
  assert.equal(answer.err, undefined, answer.err);
  assert.deepEqual(answer.ok, {
    guessed: 404,
    guessedWhole: 404,
    firstWhole: 200,
    againWhole: 404,
    againStreamed: 404,
    withoutKey: 404,
    afterwards: 404,
    fromFrame: 404,
    frameHasBridge: false,
    frameHasCarrier: false,
    spentAfterFrame: 404,
  });
});

test("an address given to a page is refused after the window navigated", async () => {
  const issued = await inPage(`${HEAD}
    const h = await head(1 << 20);
    const w = await head(1 << 20);
    sessionStorage.setItem("velmora-test-address", h.bodyAddress);
    sessionStorage.setItem("velmora-test-whole", w.bodyAddress);
    return h.bodyAddress;
  `);
  assert.equal(issued.err, undefined, issued.err);
  await session.execute("location.reload()");
  await session.waitForPage();
  const answer = await inPage(`
    const address = sessionStorage.getItem("velmora-test-address");
    const r = await ipc.body(address);
    const whole = await ipc.body(sessionStorage.getItem("velmora-test-whole"), { whole: true });
    return { address, status: r.status, whole: whole.status };
  `);
  assert.deepEqual(answer, { ok: { address: issued.ok, status: 404, whole: 404 } });
});

test("an address given to one window is refused in another window of the shell", async () => {
  const two = await openShellSession({ env: { VELMORA_TEST_EXTRA_WINDOW: "second" } });
  try {
    await two.waitForPage();
    const run = (script) =>
      two.executeAsync(
        `
      const [api, done] = arguments;
      (async (ipc) => { ${script} })(window.__VELMORA_IPC__).then((ok) => done({ ok }), (err) => done({ err: String(err) }));
    `,
        API_BASE,
      );
    const issued =
      await run(`${HEAD} return { label: ipc.metadata.currentWindow.label, address: (await head(1 << 20)).bodyAddress,
                                              whole: (await head(1 << 20)).bodyAddress };`);
    assert.equal(issued.err, undefined, issued.err);
    assert.equal(issued.ok.label, "main");

    const handles = await waitUntil(
      async () => {
        const all = await two.windowHandles();
        return all.length === 2 ? all : null;
      },
      20000,
      "the second window",
    );
    const current = await two.execute("return window.__VELMORA_IPC__.metadata.currentWindow.label");
    assert.equal(current, "main");
    for (const handle of handles) {
      await two.switchToWindow(handle);
      if ((await two.execute("return window.__VELMORA_IPC__.metadata.currentWindow.label")) === "second") break;
    }
    await two.waitForPage();
    const claimed = await run(`
      const r = await ipc.body(${JSON.stringify(issued.ok.address)});
      const w = await ipc.body(${JSON.stringify(issued.ok.whole)}, { whole: true });
      return { label: ipc.metadata.currentWindow.label, status: r.status, whole: w.status };
    `);
    assert.deepEqual(claimed, { ok: { label: "second", status: 404, whole: 404 } });
  } finally {
    // The program lives while a window is open: close the second one, then the session's.
    if ((await two.execute("return window.__VELMORA_IPC__.metadata.currentWindow.label").catch(() => "")) === "second")
      await two.closeWindow().catch(() => {});
    await two.close();
  }
});
