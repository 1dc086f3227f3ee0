// The web-app files as the origin serves them: manifest, icons, build record,
// association file and the two worker scripts.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { SERVICE_URL } from "../support/service.mjs";

async function get(path) {
  const response = await fetch(`${SERVICE_URL}${path}`);
  assert.equal(response.status, 200, `${path} answered ${response.status}`);
  return response;
}

/** Width, height and whether the PNG has an alpha channel, from its header. */
function pngInfo(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), alpha: bytes[25] === 6 };
}

describe("web-app files", () => {
  it("serves the manifest with its five icons, each of the stated size", async () => {
    const manifest = await (await get("/manifest.webmanifest")).json();
    assert.equal(manifest.name, "VELMORA");
    assert.equal(manifest.start_url, "/app");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.icons.length, 5);
    for (const icon of manifest.icons) {
      const response = await get(icon.src);
      assert.equal(response.headers.get("content-type").split(";")[0], icon.type);
      if (icon.type === "image/png") {
        const { width, height } = pngInfo(Buffer.from(await response.arrayBuffer()));
        assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      } else {
        assert.match(await response.text(), /viewBox="0 0 1024 1024"[^>]*role="img"[^>]*aria-label="VELMORA"/);
      }
    }
  });

  it("gives the page icons their kinds: alpha where stated, none on the touch and maskable icons", async () => {
    for (const [path, width, alpha] of /** @type {const} */ ([
      ["/icon-32.png", 32, true],
      ["/icon-180.png", 180, false],
      ["/icon-192.png", 192, true],
      ["/icon-512.png", 512, true],
      ["/maskable-icon-512.png", 512, false],
    ])) {
      const info = pngInfo(Buffer.from(await (await get(path)).arrayBuffer()));
      assert.deepEqual(info, { width, height: width, alpha }, path);
    }
    const clipped = await (await get("/icon.svg")).text();
    assert.match(clipped, /rx="224"/);
    assert.doesNotMatch(await (await get("/maskable-icon.svg")).text(), /clip-path/);
  });

  it("serves the build record and the association file", async () => {
    const record = await (await get("/app-assets/version.json")).json();
    assert.equal(record.version, "2.4.4");
    assert.match(record.commit, /^[0-9a-f]{40}$/);
    assert.ok(!Number.isNaN(Date.parse(record.built_at)));
    assert.equal(record.quickbooks_enabled, false);
    assert.equal(record.release_notes.length, 2);
    assert.deepEqual(record.release_builds, { windows: "2.4.4.0" });

    const association = await (await get("/.well-known/apple-app-site-association")).json();
    const appId = association.applinks.details[0].appID;
    assert.match(appId, /^[A-Z0-9]{10}\.com\.orvane\.velmora$/);
    assert.deepEqual(association.applinks.details[0].paths, ["*"]);
    assert.deepEqual(association.webcredentials.apps, [appId]);
  });

  it("links the manifest, icons and a nonce-carrying inline style from index.html", async () => {
    const html = await (await get("/")).text();
    for (const fragment of [
      '<link rel="manifest" href="/manifest.webmanifest"',
      'href="/icon-32.png"',
      'href="/icon.svg"',
      'href="/icon-180.png"',
      '<style nonce="__VELMORA_STYLE_NONCE__">',
      '<meta name="theme-color" content="#172026"',
    ]) {
      assert.ok(html.includes(fragment), fragment);
    }
    assert.match(html, /<script type="module" crossorigin src="\/app-assets\/index-[^"]+\.js">/);
  });
});
