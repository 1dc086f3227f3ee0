import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { unzipSync, strFromU8 } from "fflate";
import { useService } from "./support.mjs";
import { BUSINESSES } from "../src/store/seed/businesses.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";

describe("stand-in: the account's data export", () => {
  const service = useService({ signIn: [OWNER, ADMIN, CREW, HARBOR_OWNER] });
  const { tokens } = service;

  /** The raw answer of an export request. */
  async function exportAs(email) {
    const response = await fetch(`${service.origin}/api/v1/settings/data-export`, {
      method: "POST",
      headers: { Authorization: `Bearer ${tokens[email]}` },
    });
    return {
      status: response.status,
      type: response.headers.get("content-type"),
      bytes: new Uint8Array(await response.arrayBuffer()),
    };
  }

  it("answers the owner a ZIP of the account's own records as JSON and CSV, without secrets", async () => {
    const business = service.store.table(BUSINESSES).where((entry) => entry.customer_id === 1 && !entry.is_personal)[0];
    business.logo_url = "data:image/png;base64,iVBORw0KGgo=";
    business.name = '=HYPERLINK("x"), "quoted"';
    const answer = await exportAs(OWNER);
    assert.equal(answer.status, 200);
    assert.equal(answer.type, "application/zip");
    assert.deepEqual([...answer.bytes.subarray(0, 4)], [0x50, 0x4b, 0x03, 0x04]);
    const files = unzipSync(answer.bytes);
    assert.ok(files["README.txt"]);
    const businesses = JSON.parse(strFromU8(files[`records/${BUSINESSES}.json`]));
    const exported = businesses.find((entry) => entry.id === business.id);
    assert.equal(exported.customer_id, undefined);
    // The upload is a file of its own, named in the record.
    assert.equal(exported.logo_url, `uploads/${BUSINESSES}-${business.id}-logo_url.png`);
    assert.deepEqual(Buffer.from(files[exported.logo_url]).toString("base64"), "iVBORw0KGgo=");
    // A cell that could start a spreadsheet formula is written as text; quotes are doubled.
    const csv = strFromU8(files[`records/${BUSINESSES}.csv`]);
    assert.ok(csv.includes(`"'=HYPERLINK(""x""), ""quoted"""`), csv.slice(0, 300));
    const everything = Object.values(files)
      .map((bytes) => strFromU8(bytes))
      .join("\n");
    assert.ok(!/"[a-z_]*(token|password|secret|hash)[a-z_]*":/i.test(everything));
    assert.ok(!everything.includes("Harborline"), "another customer's records stay out");
  });

  it("answers owners only", async () => {
    for (const [email, status] of /** @satisfies {[email: string, status: number][]} */ ([
      [ADMIN, 403],
      [CREW, 403],
      [HARBOR_OWNER, 200],
    ])) {
      assert.equal((await exportAs(email)).status, status, email);
    }
    const harbor = unzipSync((await exportAs(HARBOR_OWNER)).bytes);
    assert.ok(!Object.values(harbor).some((bytes) => strFromU8(bytes).includes("Summit Roofing")));
  });

  it("makes the answer large, not a ZIP or of another media type on request, until a reset", async () => {
    assert.equal((await service.testRoute("PUT", "/settings/data-export", { mode: "zip" })).status, 204);
    const plain = (await exportAs(OWNER)).bytes.length;
    await service.testRoute("PUT", "/settings/data-export", { mode: "large", bytes: 3 * 1024 * 1024 });
    const large = await exportAs(OWNER);
    assert.ok(large.bytes.length >= plain + 3 * 1024 * 1024, `${plain} → ${large.bytes.length}`);
    assert.ok(unzipSync(large.bytes)["padding.bin"]);

    await service.testRoute("PUT", "/settings/data-export", { mode: "not-zip" });
    const text = await exportAs(OWNER);
    assert.equal(text.type, "application/zip");
    assert.notDeepEqual([...text.bytes.subarray(0, 2)], [0x50, 0x4b]);

    await service.testRoute("PUT", "/settings/data-export", { mode: "wrong-type" });
    const other = await exportAs(OWNER);
    assert.equal(other.type, "application/octet-stream");
    assert.deepEqual([...other.bytes.subarray(0, 4)], [0x50, 0x4b, 0x03, 0x04]);

    assert.equal((await service.testRoute("PUT", "/settings/data-export", { mode: "gzip" })).status, 422);
    service.store.reset();
    tokens[OWNER] = await service.signIn(OWNER);
    assert.equal((await exportAs(OWNER)).type, "application/zip");
  });
});
