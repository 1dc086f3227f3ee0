import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { paperworkFileProblem, readDataUrl } from "../src/routes/employees/paperworkFiles.mjs";
import { samplePdf, samplePng } from "../src/shared/documentFiles.mjs";
import { blockJpeg } from "../src/shared/jpeg.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";
const CASEY = "usr_demo_crew";
const FRANKIE = "usr_demo_foreman";
const ELI = "usr_demo_crew2";
const MB5 = 5 * 1024 * 1024;

const PNG = samplePng(2, 2, () => [1, 2, 3]);
const JPEG = Buffer.from(blockJpeg(8, 8, () => [10, 20, 30]));
const PDF = samplePdf("Hello", 1);
const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString("base64")}`;

describe("paperwork file checks", () => {
  // [case, media type, bytes, accepted]
  const CASES = [
    ["a PDF", "application/pdf", PDF, true],
    ["a PNG", "image/png", PNG, true],
    ["a JPEG", "image/jpeg", JPEG, true],
    ["UTF-8 text", "text/plain", Buffer.from("Résumé ✓\n"), true],
    ["a PNG declared as a PDF", "application/pdf", PNG, false],
    ["a PDF declared as a PNG", "image/png", PDF, false],
    ["text declared as a JPEG", "image/jpeg", Buffer.from("just text"), false],
    ["a JPEG declared as text (not UTF-8)", "text/plain", JPEG, false],
    ["a lone UTF-8 lead byte", "text/plain", Buffer.from([0x41, 0xc3]), false],
    ["an HTML page declared as text", "text/plain", Buffer.from("<script>alert(1)</script>"), true],
    ["an unknown type", "text/html", Buffer.from("<p>hi</p>"), false],
  ];
  for (const [name, type, bytes, accepted] of CASES) {
    it(`${accepted ? "accepts" : "refuses"} ${name}`, () =>
      assert.equal(paperworkFileProblem({ mediaType: type, bytes }) === null, accepted));
  }

  it("reads only Base64 data URLs and checks the type before the size, the size before the bytes", () => {
    assert.equal(readDataUrl("data:text/plain,hello"), null);
    assert.equal(readDataUrl("data:text/plain;base64,abc"), null, "not a whole Base64 text");
    assert.equal(readDataUrl("https://example.test/file.pdf"), null);
    assert.deepEqual(readDataUrl(dataUrl("text/plain", "hi")), { mediaType: "text/plain", bytes: Buffer.from("hi") });
    const problem = (type, bytes) => paperworkFileProblem(readDataUrl(dataUrl(type, bytes)));
    assert.equal(problem("image/gif", Buffer.alloc(0)), "Choose a PDF, text, PNG or JPEG file.");
    assert.equal(problem("text/plain", Buffer.alloc(0)), "Choose a file between 1 byte and 5 MB.");
    assert.equal(problem("text/plain", Buffer.alloc(MB5, 0x61)), null, "exactly 5 MB");
    assert.equal(problem("text/plain", Buffer.alloc(MB5 + 1, 0x61)), "Choose a file between 1 byte and 5 MB.");
    assert.equal(problem("application/pdf", Buffer.from("nope")), "The file’s contents do not match its type.");
  });
});

describe("stand-in: employee records", () => {
  const service = useService({ signIn: [OWNER, ADMIN, CREW, HARBOR_OWNER] });
  const { tokens } = service;

  const path = (userId, rest = "") => `/employees/${encodeURIComponent(userId)}${rest}`;
  const call = (email, method, userId, rest, body) => service.request(method, path(userId, rest), { token: tokens[email], body });
  const list = async (userId, offset = 0) => (await call(OWNER, "GET", userId, `/paperwork?offset=${offset}`)).json;
  const download = (email, userId, id, query = "") =>
    fetch(`${service.origin}/api/v1${path(userId, `/paperwork/${id}/download${query}`)}`, {
      headers: { Authorization: `Bearer ${tokens[email]}` },
    });

  it("reads and replaces the contact, nulls for what was never stored or left empty", async () => {
    const empty = await call(OWNER, "GET", ELI, "/contact");
    assert.equal(empty.status, 200);
    assert.deepEqual(Object.values(empty.json), [null, null, null, null, null, null]);
    const body = {
      contact_email: " eli@home.test ",
      phone: "555",
      mailing_address: "1 Main St\nDenver",
      hire_date: "2025-03-01",
      emergency_contact_name: "",
      emergency_contact_phone: null,
    };
    const saved = await call(ADMIN, "PUT", ELI, "/contact", body);
    assert.equal(saved.status, 200);
    assert.deepEqual(saved.json, { ...body, contact_email: "eli@home.test", emergency_contact_name: null });
    assert.deepEqual((await call(OWNER, "GET", ELI, "/contact")).json, saved.json);
  });

  it("validates the contact's lengths, e-mail and date in the validation shape", async () => {
    const long = (n) => "x".repeat(n);
    const answer = await call(OWNER, "PUT", ELI, "/contact", {
      contact_email: "not-an-email",
      phone: long(61),
      mailing_address: long(1001),
      hire_date: "2025-02-30",
      emergency_contact_name: long(201),
      emergency_contact_phone: long(61),
    });
    assert.equal(answer.status, 422);
    assert.deepEqual(
      answer.json.detail.map((entry) => entry.loc.at(-1)),
      ["contact_email", "phone", "mailing_address", "hire_date", "emergency_contact_name", "emergency_contact_phone"],
    );
    const limits = {
      contact_email: `${long(242)}@example.test`,
      phone: long(60),
      mailing_address: long(1000),
      emergency_contact_name: long(200),
      emergency_contact_phone: long(60),
    };
    assert.equal((await call(OWNER, "PUT", ELI, "/contact", limits)).status, 200, "every limit itself is accepted");
  });

  it("pages paperwork by exactly 100, newest first", async () => {
    const first = await list(FRANKIE);
    const second = await list(FRANKIE, 100);
    assert.equal(first.length, 100);
    assert.deepEqual(
      second.map((entry) => entry.filename),
      ["Daily log 001.txt"],
    );
    assert.equal(first[0].filename, "Daily log 101.txt");
    assert.deepEqual(await list(FRANKIE, 101), []);
    assert.deepEqual(await list(ELI), []);
    const casey = await list(CASEY);
    assert.deepEqual(Object.keys(casey[0]), ["id", "document_type", "filename", "size_bytes", "media_type"]);
    assert.deepEqual([...new Set(casey.map((entry) => entry.media_type))].sort(), [
      "application/pdf",
      "image/jpeg",
      "image/png",
      "text/plain",
    ]);
    assert.equal((await call(OWNER, "GET", FRANKIE, "/paperwork?offset=-1")).status, 422);
  });

  it("stores an upload, serves its bytes with the stored type, inline or as an attachment, and deletes it", async () => {
    const upload = await call(ADMIN, "POST", ELI, "/paperwork", {
      document_type: "W-4",
      filename: "W-4 “signed”.png",
      file_url: dataUrl("image/png", PNG),
    });
    assert.equal(upload.status, 201);
    const [entry] = await list(ELI);
    assert.deepEqual(entry, {
      id: upload.json.id,
      document_type: "W-4",
      filename: "W-4 “signed”.png",
      size_bytes: PNG.length,
      media_type: "image/png",
    });

    for (const [query, kind] of [
      ["", "attachment"],
      ["?inline=true", "inline"],
    ]) {
      const answer = await download(ADMIN, ELI, entry.id, query);
      assert.equal(answer.status, 200);
      assert.equal(answer.headers.get("content-type"), "image/png");
      assert.ok(answer.headers.get("content-disposition").startsWith(`${kind}; `));
      assert.ok(answer.headers.get("content-disposition").includes("filename*=UTF-8''W-4%20%E2%80%9Csigned%E2%80%9D.png"));
      assert.deepEqual(Buffer.from(await answer.arrayBuffer()), PNG);
    }
    assert.equal((await download(OWNER, CASEY, entry.id)).status, 404, "another user's document id");
    assert.equal((await call(OWNER, "DELETE", ELI, `/paperwork/${entry.id}`)).status, 204);
    assert.deepEqual(await list(ELI), []);
    assert.equal((await call(OWNER, "DELETE", ELI, `/paperwork/${entry.id}`)).status, 404);
  });

  it("refuses uploads that are empty, too large, of another type or whose bytes do not match", async () => {
    const CASES = [
      ["empty", dataUrl("text/plain", Buffer.alloc(0))],
      ["one byte over 5 MB", dataUrl("text/plain", Buffer.alloc(MB5 + 1, 0x61))],
      ["a GIF", dataUrl("image/gif", Buffer.from("GIF89a"))],
      ["a PNG sent as a PDF", dataUrl("application/pdf", PNG)],
      ["not a data URL", "https://example.test/w4.pdf"],
    ];
    for (const [name, fileUrl] of CASES) {
      const answer = await call(OWNER, "POST", ELI, "/paperwork", { document_type: "Other", filename: "f", file_url: fileUrl });
      assert.equal(answer.status, 422, name);
      assert.deepEqual(answer.json.detail[0].loc, ["body", "file_url"], name);
    }
    const wrongType = await call(OWNER, "POST", ELI, "/paperwork", {
      document_type: "W-2",
      filename: "f.txt",
      file_url: dataUrl("text/plain", "a"),
    });
    assert.equal(wrongType.status, 422);
    const largest = await call(OWNER, "POST", ELI, "/paperwork", {
      document_type: "Other",
      filename: "big.txt",
      file_url: dataUrl("text/plain", Buffer.alloc(MB5, 0x61)),
    });
    assert.equal(largest.status, 201, "a file of exactly 5 MB fits in the body limit");
    assert.deepEqual(await list(ELI).then((entries) => entries.map((entry) => entry.size_bytes)), [MB5]);
  });

  it("lets the owner keep everyone's file, an administrator only members', and nobody else's", async () => {
    const CASES = [
      [OWNER, "usr_demo_admin", 200],
      [OWNER, "usr_demo_owner", 200],
      [OWNER, "sso|crew 01/ana-ruiz", 200],
      [ADMIN, CASEY, 200],
      [ADMIN, FRANKIE, 200],
      [ADMIN, "usr_demo_owner", 403],
      [ADMIN, "usr_demo_admin", 403],
      [CREW, CASEY, 403],
      [CREW, ELI, 403],
      [HARBOR_OWNER, CASEY, 404],
      [OWNER, "usr_nobody", 404],
    ];
    for (const [email, userId, status] of CASES) {
      for (const [method, rest, body] of [
        ["GET", "/contact"],
        ["PUT", "/contact", {}],
        ["GET", "/paperwork"],
      ]) {
        const answer = await call(email, method, userId, rest, body);
        assert.equal(answer.status, status, `${email} ${method} ${userId}${rest}`);
        if (status === 403) assert.equal(typeof answer.json.detail, "string");
      }
    }
    const [document] = await list(CASEY);
    assert.equal((await download(HARBOR_OWNER, CASEY, document.id)).status, 404);
    assert.equal((await call(CREW, "DELETE", CASEY, `/paperwork/${document.id}`)).status, 403);
  });
});
