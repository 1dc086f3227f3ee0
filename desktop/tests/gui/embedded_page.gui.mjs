// The page inside the real main window, observed through WebKitWebDriver.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { ASSET_ORIGIN, openShellSession, waitUntil, xwindow } from "./harness.mjs";

// Addresses handed to the system browser are written here by the test build.
const linksDir = mkdtempSync(path.join(os.tmpdir(), "velmora-opened-links-"));
const openedLinksFile = path.join(linksDir, "opened.txt");
const openedLinks = () => {
  try {
    return readFileSync(openedLinksFile, "utf8").split("\n").filter(Boolean);
  } catch {
    return [];
  }
};

// Every interface file the shell serves is written here by the test build.
const servedAssetsFile = path.join(linksDir, "served.txt");
const servedAssets = () => {
  try {
    return readFileSync(servedAssetsFile, "utf8").split("\n").filter(Boolean);
  } catch {
    return [];
  }
};

let session;
before(async () => {
  session = await openShellSession({
    env: { VELMORA_TEST_OPENED_LINKS: openedLinksFile, VELMORA_TEST_SERVED_ASSETS: servedAssetsFile },
  });
  await session.waitForPage();
});
after(async () => {
  await session?.close();
  rmSync(linksDir, { recursive: true, force: true });
});

test("on the way to the sign-in page each interface file is requested once (a preloaded module is not fetched again)", async () => {
  // The sign-in form comes with the last of the start-up's chunks.
  await waitUntil(
    () => session.execute("return document.querySelector('input[type=password]') !== null"),
    20000,
    "the sign-in form",
  );
  const files = servedAssets().filter((p) => p.startsWith("/app-assets/"));
  assert.ok(files.length > 1, `the page loads its chunks (${files.length} served)`);
  const again = files.filter((p, i) => files.indexOf(p) !== i);
  assert.deepEqual(again, [], "files requested more than once");
});

test("the page is served from the embedded origin and sees the desktop flag, also after a reload", async () => {
  assert.ok((await session.url()).startsWith(`${ASSET_ORIGIN}/`));
  const origin = await session.execute("return location.origin");
  assert.equal(origin, ASSET_ORIGIN);
  assert.equal(await session.execute("return window.__VELMORA_WINDOWS_DESKTOP__"), true);
  await session.execute("location.reload()");
  await session.waitForPage();
  assert.equal(await session.execute("return window.__VELMORA_WINDOWS_DESKTOP__"), true);
  // Frames do not get the flag.
  const inFrame = await session.execute(`
    const frame = document.createElement("iframe");
    document.body.appendChild(frame);
    const flag = frame.contentWindow.__VELMORA_WINDOWS_DESKTOP__;
    frame.remove();
    return flag === true;`);
  assert.equal(inFrame, false);
});

test("a deep route receives the page, with the completed policy and a fresh nonce per response", async () => {
  await session.navigate(`${ASSET_ORIGIN}/app/settings`);
  await session.waitForPage();
  // Signed out, the application moves on to the sign-in page as soon as its modules are in, which can
  // be before the load completes: the address the document was served for is what this checks.
  const served = await session.execute("return new URL(performance.getEntriesByType('navigation')[0].name).pathname");
  assert.equal(served, "/app/settings");
  assert.equal(await session.execute("return document.getElementById('root') !== null"), true);

  const probe = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      const responses = await Promise.all(["/app/settings", "/", "/APP/Settings"].map((p) => fetch(p)));
      const pages = await Promise.all(responses.map(async (r) => ({
        type: r.headers.get("content-type"),
        policy: r.headers.get("content-security-policy"),
        body: await r.text(),
      })));
      const moduleSrc = document.querySelector("script[type=module][src]")?.getAttribute("src");
      const moduleText = moduleSrc ? await (await fetch(moduleSrc)).arrayBuffer() : null;
      let moduleHash = null;
      if (moduleText) {
        const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", moduleText));
        moduleHash = "'sha256-" + btoa(String.fromCharCode(...digest)) + "'";
      }
      const version = await fetch("/app-assets/version.json");
      done({ pages, moduleHash, versionStatus: version.status, versionType: version.headers.get("content-type") });
    })().catch((e) => done({ error: String(e) }));`);
  assert.equal(probe.error, undefined, probe.error);

  const [first, second, upper] = probe.pages;
  for (const page of probe.pages) {
    assert.match(page.type, /^text\/html/);
    assert.ok(page.body.includes('<div id="root">'));
  }
  // Same page for every route, different nonce each time.
  const nonceOf = (page) => /style-src [^;]*'nonce-(\d+)'/.exec(page.policy)?.[1];
  assert.ok(nonceOf(first) && nonceOf(second) && nonceOf(upper));
  assert.notEqual(nonceOf(first), nonceOf(second));
  assert.ok(first.body.includes(`nonce="${nonceOf(first)}"`), "the style element carries the policy's nonce");
  assert.ok(!first.body.includes("__VELMORA_STYLE_NONCE__"));

  // The policy: the configured directives, with the script hashes in script-src.
  const directives = first.policy.split("; ").map((d) => d.split(" ")[0]);
  assert.deepEqual(directives, [
    "default-src",
    "base-uri",
    "connect-src",
    "font-src",
    "form-action",
    "frame-ancestors",
    "img-src",
    "object-src",
    "script-src",
    "style-src",
  ]);
  const scriptSrc = first.policy.split("; ").find((d) => d.startsWith("script-src "));
  assert.ok(probe.moduleHash, "the page loads a module script");
  assert.ok(scriptSrc.includes(probe.moduleHash), "script-src carries the hash of the page's module");
  assert.match(scriptSrc, /^script-src 'self'( 'sha256-[A-Za-z0-9+/]{43}=')+$/);

  if (probe.versionStatus === 200) assert.match(probe.versionType, /^application\/json/);
});

test("the window title follows the page title", async () => {
  await session.execute("document.title = 'Projects | VELMORA'");
  const win = await xwindow.waitFor("Projects | VELMORA", 10000);
  assert.ok(win.width > 0);
});

test("a location request is answered instead of being left pending", async () => {
  const answer = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    navigator.geolocation.getCurrentPosition(() => done("granted"), (e) => done("denied:" + e.code),
      { timeout: 10000 });`);
  assert.match(answer, /^denied:/);
});

test("main-frame navigation stays on the embedded origin; only a script's https move reaches the browser", async () => {
  await session.navigate(`${ASSET_ORIGIN}/index.html`);
  await session.waitForPage();
  for (const target of [
    "file:///etc/hostname",
    "http://example.test/page",
    "ftp://example.test/x",
    "https://accounts.example.test/sign-in?x=1",
  ]) {
    await session.execute(`location.href = ${JSON.stringify(target)}`);
    await new Promise((r) => setTimeout(r, 700));
    assert.equal(await session.execute("return location.origin"), ASSET_ORIGIN, target);
  }
  // A frame of another origin is refused by the page's policy before it can navigate.
  await session.execute(
    `const f = document.createElement("iframe"); f.src = "https://frame.example.test/"; document.body.append(f);`,
  );
  await new Promise((r) => setTimeout(r, 700));
  assert.deepEqual(openedLinks(), ["https://accounts.example.test/sign-in?x=1"]);
});

test("an event emitted through the shell reaches the page's listeners with its payload intact", async () => {
  await session.navigate(`${ASSET_ORIGIN}/index.html`);
  await session.waitForPage();
  const heard = await session.executeAsync(`
    const done = arguments[arguments.length - 1];
    const ipc = window.__VELMORA_IPC__;
    const payload = { text: "quote ' backslash \\\\ </script> ünïcode", n: 3 };
    ipc.listen("velmora-test-echo", (event) => done({ payload: event.payload ?? event }))
      .then(() => ipc.invoke("event.emit", { event: "velmora-test-echo", payload }))
      .catch((e) => done({ error: String(e) }));`);
  assert.equal(heard.error, undefined, heard.error);
  assert.deepEqual(heard.payload, { text: "quote ' backslash \\ </script> ünïcode", n: 3 });
});
