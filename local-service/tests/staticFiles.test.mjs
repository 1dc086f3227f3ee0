import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, mkdir, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { startService } from "./support.mjs";

describe("stand-in: serving the built interface", () => {
  let service;
  let dist;
  let outside;
  before(async () => {
    outside = await mkdtemp(path.join(os.tmpdir(), "velmora-static-"));
    dist = path.join(outside, "dist");
    await mkdir(path.join(dist, "app-assets"), { recursive: true });
    await writeFile(path.join(dist, "index.html"), "<!doctype html><div id=root></div>");
    await writeFile(path.join(dist, "app-assets", "index-abc.js"), "export {};");
    await writeFile(path.join(dist, "manifest.webmanifest"), "{}");
    await writeFile(path.join(outside, "secret.txt"), "secret");
    service = await startService({ staticDir: dist });
  });
  after(async () => {
    await service.close();
    await rm(outside, { recursive: true, force: true });
  });

  const get = (pathname) => fetch(`${service.origin}${pathname}`);

  for (const [pathname, status, type] of /** @satisfies {[pathname: string, status: number, type: string][]} */ ([
    ["/", 200, "text/html"],
    ["/app/projects/12", 200, "text/html"],
    ["/app-assets/index-abc.js", 200, "text/javascript"],
    ["/manifest.webmanifest", 200, "application/manifest+json"],
    ["/app-assets/index-gone.js", 404, "application/json"],
    ["/%2e%2e/secret.txt", 404, "application/json"],
    ["/..%2fsecret.txt", 404, "application/json"],
  ])) {
    it(`answers ${pathname} with ${status}`, async () => {
      const response = await get(pathname);
      assert.equal(response.status, status);
      assert.match(response.headers.get("content-type"), new RegExp(type.replace("+", "\\+")));
      assert.doesNotMatch(await response.text(), /secret/);
    });
  }

  it("keeps the API's 404 for unknown API paths", async () => {
    const response = await get("/api/v1/no-such-thing");
    assert.equal(response.status, 404);
    assert.deepEqual(await response.json(), { detail: "Not found" });
  });
});
