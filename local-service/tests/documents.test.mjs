import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { historyOf } from "../src/history.mjs";
import { contentMatches, safeFileName, samplePdf, samplePng, sampleJpeg } from "../src/shared/documentFiles.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const CREW2 = "eli.employee@velmora.test";
const MiB = 1024 * 1024;

const dataUrl = (type, bytes) => `data:${type};base64,${Buffer.from(bytes).toString("base64")}`;

describe("stand-in: company documents", () => {
  const service = useService({ signIn: [OWNER, ADMIN, CREW, CREW2] });
  const { tokens } = service;

  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const folders = async (email = OWNER) => (await call(email, "GET", "/documents/folders")).json;
  const folderNamed = async (name, email = OWNER) => (await folders(email)).find((folder) => folder.name === name);
  const documents = async (query = "", email = OWNER) => (await call(email, "GET", `/documents${query}`)).json;
  const documentTitled = async (title, email = OWNER) => {
    const all = [...(await documents("", email)), ...(await documents("?offset=100", email))];
    return all.find((document) => document.title === title);
  };
  const grant = async (email, overrides) => {
    const user = service.store.findUserByEmail(email);
    const answer = await call(OWNER, "PUT", `/auth/users/${user.id}/permissions`, { overrides });
    assert.equal(answer.status, 204);
  };

  it("seeds folders by name, a folder of more than 100 documents, unfiled files of every kind, and pages 100 at a time", async () => {
    const list = await folders();
    assert.deepEqual(
      list.map((folder) => folder.name),
      ["Forms", "Leadership", "Procedures", "Safety"],
    );
    const safety = list.find((folder) => folder.name === "Safety");
    assert.ok(safety.document_count > 100);
    assert.deepEqual(Object.keys(safety).sort(), ["allowed_user_ids", "document_count", "id", "name", "restricted"]);
    const first = await documents(`?folder_id=${safety.id}`);
    const second = await documents(`?folder_id=${safety.id}&offset=100`);
    assert.equal(first.length, 100);
    assert.equal(first.length + second.length, safety.document_count);
    assert.equal(
      new Set([...first, ...second].map((document) => document.id)).size,
      safety.document_count,
      "pages do not overlap",
    );
    const unfiled = (await documents()).filter((document) => document.folder_id === null);
    assert.deepEqual(unfiled.map((document) => document.media_type).sort(), [
      "image/gif",
      "image/jpeg",
      "image/png",
      "text/plain",
    ]);
    const manual = await documentTitled("Equipment manual");
    assert.ok(manual.size_bytes > 2 * MiB, `${manual.size_bytes} bytes`);
    const view = await call(OWNER, "GET", `/documents/${manual.id}/view`);
    assert.equal(view.headers.get("content-type"), "application/pdf");
    assert.match(view.text, /\/Count 100 /);
  });

  it("answers files with their stored type and a disposition that cannot break the header", async () => {
    const response = await call(ADMIN, "POST", "/documents", {
      title: "  Evil name  ",
      filename: '..\\..\\Windows\\sys"tem\u0007.txt',
      file_url: dataUrl("text/plain", "plain words"),
    });
    assert.equal(response.status, 201);
    assert.equal(response.json.title, "Evil name");
    assert.equal(response.json.filename, "system.txt");
    assert.equal(response.json.folder_id, null);
    const view = await call(OWNER, "GET", `/documents/${response.json.id}/view`);
    assert.equal(view.text, "plain words");
    assert.equal(view.headers.get("content-type"), "text/plain; charset=utf-8");
    assert.equal(view.headers.get("x-content-type-options"), "nosniff");
    assert.match(view.headers.get("content-disposition"), /^inline; filename="system.txt"; filename\*=UTF-8''system.txt$/);
    const download = await call(OWNER, "GET", `/documents/${response.json.id}/download`);
    assert.match(download.headers.get("content-disposition"), /^attachment; /);
  });

  it("refuses uploads that are not one of the four types, do not match their type, are empty or too large, or lack a title", async () => {
    const pdf = samplePdf("Tiny", 1);
    const safety = await folderNamed("Safety");
    /** @type {[fields: object, status: number, message: RegExp][]} */
    const cases = [
      [{ file_url: dataUrl("image/gif", Buffer.from("GIF89a")) }, 422, /PDF, text, PNG or JPEG/],
      [
        {
          file_url: dataUrl(
            "application/pdf",
            samplePng(2, 2, () => [0, 0, 0]),
          ),
        },
        422,
        /does not match/,
      ],
      [{ file_url: dataUrl("image/png", sampleJpeg()) }, 422, /does not match/],
      [{ file_url: dataUrl("image/jpeg", pdf) }, 422, /does not match/],
      [{ file_url: dataUrl("text/plain", Buffer.from([0x66, 0xff, 0xfe])) }, 422, /does not match/],
      [{ file_url: "data:application/pdf;base64," }, 422, /between 1 byte and 5 MB/],
      [{ file_url: "data:application/pdf;base64,JVBE*" }, 422, /damaged/],
      [{ file_url: "https://example.test/file.pdf" }, 422, /data URL/],
      [{ file_url: dataUrl("text/plain", Buffer.alloc(5 * MiB + 1, 0x61)) }, 413, /between 1 byte and 5 MB/],
      [{ title: "   " }, 422, /Field required/],
      [{ title: "x".repeat(256) }, 422, /at most 255/],
      [{ folder_id: 999 }, 404, /Folder not found/],
    ];
    for (const [fields, status, message] of cases) {
      const body = { title: "Doc", filename: "doc.pdf", file_url: dataUrl("application/pdf", pdf), ...fields };
      const answer = await call(ADMIN, "POST", "/documents", body);
      assert.equal(answer.status, status, JSON.stringify(fields).slice(0, 80));
      assert.match(answer.text, message);
    }
    const exact = await call(ADMIN, "POST", "/documents", {
      title: "Exactly 5 MiB",
      filename: "big.txt",
      file_url: dataUrl("text/plain", Buffer.alloc(5 * MiB, 0x61)),
      folder_id: safety.id,
    });
    assert.equal(exact.status, 201);
    assert.equal(exact.json.size_bytes, 5 * MiB);
    assert.equal((await folderNamed("Safety")).document_count, safety.document_count + 1);
  });

  it("keeps writes to administrators, downloads to the owner and the download right, and every read to the documents area", async () => {
    const guide = await documentTitled("Site safety guide");
    const upload = { title: "Crew upload", filename: "a.txt", file_url: dataUrl("text/plain", "a") };
    assert.equal((await call(CREW, "GET", "/documents")).status, 403, "no documents area");
    await grant(CREW, { documents: true, documents_download: false });
    await grant(CREW2, { documents: true, documents_download: true });
    assert.equal((await call(CREW, "GET", `/documents/${guide.id}/view`)).status, 200);
    assert.equal((await call(CREW, "GET", `/documents/${guide.id}/download`)).status, 403);
    assert.equal((await call(CREW2, "GET", `/documents/${guide.id}/download`)).status, 200);
    assert.equal((await call(ADMIN, "GET", `/documents/${guide.id}/download`)).status, 403, "an administrator without the right");
    assert.equal((await call(OWNER, "GET", `/documents/${guide.id}/download`)).status, 200);
    for (const [method, path, body] of [
      ["POST", "/documents", upload],
      ["PATCH", `/documents/${guide.id}`, { folder_id: null }],
      ["DELETE", `/documents/${guide.id}`],
      ["POST", "/documents/folders", { name: "Crew folder" }],
    ]) {
      assert.equal((await call(CREW2, method, path, body)).status, 403, `${method} ${path}`);
    }
    assert.equal(
      (await call(ADMIN, "PUT", "/documents/folders/1/access", { allowed_user_ids: null })).status,
      403,
      "access is the owner's",
    );
    assert.equal((await call(ADMIN, "PATCH", `/documents/${guide.id}`, { folder_id: null })).status, 204);
    assert.equal((await documentTitled("Site safety guide")).folder_id, null);
    assert.equal((await call(ADMIN, "DELETE", `/documents/${guide.id}`)).status, 204);
    assert.equal((await call(OWNER, "GET", `/documents/${guide.id}/view`)).status, 404);
  });

  it("hides a restricted folder and its documents from everyone but the owner and the allowed people", async () => {
    await grant(CREW2, { documents: true, documents_download: true });
    const leadership = await folderNamed("Leadership");
    assert.equal(leadership.restricted, true);
    const payPlan = await documentTitled("Pay plan");
    for (const [email, sees] of /** @satisfies {[email: string, sees: boolean][]} */ ([
      [OWNER, true],
      [ADMIN, true],
      [CREW2, false],
    ])) {
      assert.equal(Boolean(await folderNamed("Leadership", email)), sees, email);
      assert.equal(Boolean(await documentTitled("Pay plan", email)), sees, email);
      const status = sees ? 200 : 404;
      assert.equal((await call(email, "GET", `/documents?folder_id=${leadership.id}`)).status, status, email);
      assert.equal((await call(email, "GET", `/documents/${payPlan.id}/view`)).status, status, email);
    }
    assert.equal((await call(CREW2, "GET", `/documents/${payPlan.id}/download`)).status, 404);
    const crew2 = service.store.findUserByEmail(CREW2);
    assert.equal(
      (await call(OWNER, "PUT", `/documents/folders/${leadership.id}/access`, { allowed_user_ids: [crew2.tenant_user_id] }))
        .status,
      204,
    );
    assert.equal((await call(CREW2, "GET", `/documents/${payPlan.id}/download`)).status, 200);
    assert.equal(
      (await call(OWNER, "PUT", `/documents/folders/${leadership.id}/access`, { allowed_user_ids: [99] })).status,
      422,
      "only people of the workspace",
    );
    assert.equal((await call(ADMIN, "GET", `/documents/${payPlan.id}/view`)).status, 404, "no longer allowed");
  });

  it("creates, renames and deletes folders, refusing a deletion when the count changed and unfiling a restricted folder for anyone but the owner", async () => {
    const made = await call(ADMIN, "POST", "/documents/folders", { name: "  Permits  " });
    assert.equal(made.status, 201);
    assert.deepEqual(made.json, {
      id: made.json.id,
      name: "Permits",
      document_count: 0,
      restricted: false,
      allowed_user_ids: null,
    });
    assert.equal((await call(ADMIN, "POST", "/documents/folders", { name: "permits" })).status, 409);
    assert.equal(
      (await call(ADMIN, "PATCH", `/documents/folders/${made.json.id}`, { name: "Permits 2026" })).json.name,
      "Permits 2026",
    );
    const procedures = await folderNamed("Procedures");
    const stale = await call(
      ADMIN,
      "DELETE",
      `/documents/folders/${procedures.id}?expected_count=${procedures.document_count + 1}&delete_contents=false`,
    );
    assert.equal(stale.status, 409);
    assert.equal(
      (
        await call(
          ADMIN,
          "DELETE",
          `/documents/folders/${procedures.id}?expected_count=${procedures.document_count}&delete_contents=false`,
        )
      ).status,
      204,
    );
    assert.equal((await documentTitled("Equipment manual")).folder_id, null, "kept, unfiled");
    const leadership = await folderNamed("Leadership");
    const keep = `/documents/folders/${leadership.id}?expected_count=${leadership.document_count}&delete_contents=false`;
    assert.equal((await call(ADMIN, "DELETE", keep)).status, 403);
    const payPlan = await documentTitled("Pay plan");
    const moveOut = await call(ADMIN, "PATCH", `/documents/${payPlan.id}`, { folder_id: null });
    assert.equal(moveOut.status, 403, "an administrator cannot take a document out of a restricted folder");
    assert.match(moveOut.text, /Only the Owner/);
    assert.equal((await call(OWNER, "PATCH", `/documents/${payPlan.id}`, { folder_id: leadership.id })).status, 204);
    assert.equal((await call(ADMIN, "DELETE", keep.replace("false", "true"))).status, 204);
    assert.equal(await documentTitled("Pay plan"), undefined, "deleted with its folder");
    assert.equal((await call(OWNER, "PUT", `/documents/folders/${made.json.id}/access`, { allowed_user_ids: [1] })).status, 204);

    // Every folder write is on the customer's history, and so is each document deleted with its folder.
    const events = historyOf(service.store, 1).filter(
      (event) => event.object_type === "document_folder" || event.object_title === "Pay plan",
    );
    assert.deepEqual(
      events.map((event) => [event.event_type, event.object_type, event.object_title]).sort(),
      [
        ["create", "document_folder", "Permits"],
        ["delete", "company_document", "Pay plan"],
        ["delete", "document_folder", "Leadership"],
        ["delete", "document_folder", "Procedures"],
        ["update", "company_document", "Pay plan"],
        ["update", "document_folder", "Permits 2026"],
        ["update", "document_folder", "Permits 2026"],
      ].sort(),
    );
  });
});

describe("company document files", () => {
  it("reduces a chosen file name to a plain base name", () => {
    const cases = [
      ["report.pdf", "report.pdf"],
      ["../../etc/passwd", "passwd"],
      ["C:\\Users\\x\\plan.png", "plan.png"],
      ["a..b...c.txt", "a.b.c.txt"],
      ["..", "document"],
      ["  .hidden  ", "hidden"],
      ["tab\there\u0000.txt", "tabhere.txt"],
      ['what?<is>:this|*".txt', "whatisthis.txt"],
      ["", "document"],
      [undefined, "document"],
      ["folder/", "folder"],
      ["Bericht für Zoë.pdf", "Bericht für Zoë.pdf"],
    ];
    for (const [name, expected] of cases) assert.equal(safeFileName(name), expected, String(name));
  });

  it("recognises each type by its bytes", () => {
    assert.ok(contentMatches("application/pdf", samplePdf("x", 1)));
    assert.ok(
      contentMatches(
        "image/png",
        samplePng(1, 1, () => [1, 2, 3]),
      ),
    );
    assert.ok(contentMatches("image/jpeg", sampleJpeg()));
    assert.ok(contentMatches("text/plain", Buffer.from("héllo – ok", "utf8")));
    assert.ok(!contentMatches("text/plain", Buffer.from([0xc3])));
    assert.ok(!contentMatches("image/gif", Buffer.from("GIF89a")));
  });
});
