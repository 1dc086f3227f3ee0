import { after, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startService } from "./support.mjs";

const body = (fields = {}) => ({
  name: "Ann Lee",
  contact_type: "supplier",
  phone: null,
  email: null,
  company: null,
  role: null,
  address: null,
  website: null,
  notes: null,
  business_ids: [],
  ...fields,
});

describe("stand-in: contacts", () => {
  let service;
  let owner;
  before(async () => (service = await startService()));
  after(() => service.close());
  beforeEach(async () => {
    service.store.reset();
    owner = await service.signIn();
  });

  const call = (method, path, payload, token = owner) => service.request(method, path, { token, body: payload });
  const list = async (query = "") => (await call("GET", `/contacts${query}`)).json;

  it("seeds about 400 contacts of all nine types, some archived, with none, one or several links", async () => {
    const all = await list("?include_archived=true");
    assert.ok(all.length >= 380 && all.length <= 420, `${all.length} contacts`);
    assert.equal(new Set(all.map((contact) => contact.contact_type)).size, 9);
    assert.ok(all.some((contact) => contact.archived_at !== null));
    for (const links of [0, 1, 2]) assert.ok(all.some((contact) => contact.businesses.length === links), `${links} links`);
    assert.deepEqual(Object.keys(all[0]).sort(), [
      "address", "archived_at", "businesses", "company", "contact_type", "email", "id", "name", "notes", "phone", "role", "website",
    ]);
    const active = await list();
    assert.ok(active.every((contact) => contact.archived_at === null));
    assert.ok(active.length < all.length);
  });

  it("searches name, company, e-mail and phone without regard to case or accents, and narrows by type", async () => {
    const names = async (query) => (await list(query)).map((contact) => contact.name);
    assert.deepEqual(await names("?search=EMILE%20ZOLA"), ["Émile Zola"]);
    assert.deepEqual(await names("?search=%C3%A9mile%20zola"), ["Émile Zola"]);
    assert.ok((await names("?search=nunez")).includes("Ñúñez, Óscar"));
    assert.ok((await names("?search=ridgeview")).includes("Ridgeview HOA"));
    assert.deepEqual(await names("?search=865-2705"), ["City of Denver Permits"]);
    const byMail = (await list()).find((contact) => contact.email);
    assert.ok((await list(`?search=${encodeURIComponent(byMail.email.toUpperCase())}`)).some((contact) => contact.id === byMail.id));
    const agencies = await list("?contact_type=government_agency");
    assert.ok(agencies.length > 0 && agencies.every((contact) => contact.contact_type === "government_agency"));
    assert.deepEqual(await names("?search=permits&contact_type=customer"), []);
  });

  it("creates, edits, deletes for good and restores archived contacts", async () => {
    const created = await call("POST", "/contacts", body({ name: "  Nia Park ", email: " nia@example.com ", business_ids: [2, 3] }));
    assert.equal(created.status, 201);
    assert.equal(created.json.name, "Nia Park");
    assert.equal(created.json.email, "nia@example.com");
    assert.deepEqual(created.json.businesses, [
      { id: 2, name: "Summit Roofing Co.", color: "#2f6f9f" },
      { id: 3, name: "Canyon Remodeling", color: "#b5652b" },
    ]);
    const id = created.json.id;

    const edited = await call("PATCH", `/contacts/${id}`, body({ name: "Nia Park-Lee", business_ids: [3], notes: "a\nb" }));
    assert.equal(edited.status, 200);
    assert.deepEqual([edited.json.name, edited.json.notes, edited.json.businesses.map((b) => b.id)], ["Nia Park-Lee", "a\nb", [3]]);

    assert.equal((await call("DELETE", `/contacts/${id}`)).status, 204);
    assert.equal((await list("?include_archived=true")).some((contact) => contact.id === id), false);
    assert.equal((await call("PATCH", `/contacts/${id}`, body())).status, 404);

    const archived = (await list("?include_archived=true")).find((contact) => contact.archived_at !== null);
    const restored = await call("POST", `/contacts/${archived.id}/restore`);
    assert.equal(restored.status, 200);
    assert.equal(restored.json.archived_at, null);
    assert.ok((await list()).some((contact) => contact.id === archived.id));
  });

  it("answers 422 with field locations for a blank name, a foreign business and bad fields", async () => {
    const cases = [
      [body({ name: "   " }), "name", "missing"],
      [body({ business_ids: [99] }), "business_ids", "value_error"],
      [body({ business_ids: ["2"] }), "business_ids", "list_type"],
      [body({ contact_type: "friend" }), "contact_type", "enum"],
      [body({ notes: "x".repeat(8001) }), "notes", "string_too_long"],
      [body({ phone: 5 }), "phone", "string_type"],
    ];
    for (const [payload, field, type] of cases) {
      const answer = await call("POST", "/contacts", payload);
      assert.equal(answer.status, 422, field);
      assert.deepEqual(answer.json.detail.map((entry) => [entry.loc, entry.type]), [[["body", field], type]]);
    }
    const someone = (await list())[0];
    assert.equal((await call("PATCH", `/contacts/${someone.id}`, { name: "" })).status, 422);
    assert.equal((await call("PATCH", `/contacts/${someone.id}`, { role: "Buyer" })).json.role, "Buyer");
  });

  it("keeps a personal contact to its owner and the whole book from users without the contacts area", async () => {
    const other = service.store.createUser({ email: "office@velmora.test", role: "admin" });
    const otherToken = await service.signIn(other.email);
    const mine = await call("POST", "/contacts", body({ name: "Private Person", business_ids: [1] }));
    assert.equal((await call("GET", "/contacts?search=private", undefined, otherToken)).json.length, 0);
    assert.equal((await call("DELETE", `/contacts/${mine.json.id}`, undefined, otherToken)).status, 404);
    const shared = await call("POST", "/contacts", body({ name: "Shared Person", business_ids: [2] }));
    assert.equal((await call("GET", "/contacts?search=shared%20person", undefined, otherToken)).json[0].id, shared.json.id);

    const member = await service.signIn("crew@velmora.test");
    assert.equal((await call("GET", "/contacts", undefined, member)).status, 403);
    assert.equal((await call("POST", "/contacts", body(), member)).status, 403);
    assert.equal((await service.request("GET", "/contacts")).status, 401);
  });

  it("grows the book through the bulk test route", async () => {
    const before = (await list("?include_archived=true")).length;
    const grown = await service.testRoute("POST", "/contacts/bulk", { count: 5000 });
    assert.equal(grown.json.count, before + 5000);
    assert.equal((await list("?include_archived=true")).length, before + 5000);
  });
});
