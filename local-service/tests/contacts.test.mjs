import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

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
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, payload, token = owner) => service.request(method, path, { token, body: payload });
  const list = async (query = "") => (await call("GET", `/contacts${query}`)).json;

  it("seeds about 400 contacts of all nine types, some archived, with none, one or several links", async () => {
    const all = await list("?include_archived=true");
    assert.ok(all.length >= 380 && all.length <= 420, `${all.length} contacts`);
    assert.equal(new Set(all.map((contact) => contact.contact_type)).size, 9);
    assert.ok(all.some((contact) => contact.archived_at !== null));
    for (const links of [0, 1, 2])
      assert.ok(
        all.some((contact) => contact.businesses.length === links),
        `${links} links`,
      );
    assert.deepEqual(Object.keys(all[0]).sort(), [
      "address",
      "archived_at",
      "businesses",
      "company",
      "contact_type",
      "email",
      "id",
      "name",
      "notes",
      "phone",
      "role",
      "website",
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
    assert.ok(
      (await list(`?search=${encodeURIComponent(byMail.email.toUpperCase())}`)).some((contact) => contact.id === byMail.id),
    );
    const agencies = await list("?contact_type=government_agency");
    assert.ok(agencies.length > 0 && agencies.every((contact) => contact.contact_type === "government_agency"));
    assert.deepEqual(await names("?search=permits&contact_type=customer"), []);
  });

  it("creates, edits, deletes for good and restores archived contacts", async () => {
    const created = await call(
      "POST",
      "/contacts",
      body({ name: "  Nia Park ", email: " nia@example.com ", business_ids: [2, 3] }),
    );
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
    assert.deepEqual(
      [edited.json.name, edited.json.notes, edited.json.businesses.map((b) => b.id)],
      ["Nia Park-Lee", "a\nb", [3]],
    );

    assert.equal((await call("DELETE", `/contacts/${id}`)).status, 204);
    assert.equal(
      (await list("?include_archived=true")).some((contact) => contact.id === id),
      false,
    );
    assert.equal((await call("PATCH", `/contacts/${id}`, body())).status, 404);

    const archived = (await list("?include_archived=true")).find((contact) => contact.archived_at !== null);
    const restored = await call("POST", `/contacts/${archived.id}/restore`);
    assert.equal(restored.status, 200);
    assert.equal(restored.json.archived_at, null);
    assert.ok((await list()).some((contact) => contact.id === archived.id));
  });

  it("answers 422 with field locations for a blank name, a foreign business and bad fields", async () => {
    /** @type {[payload: object, field: (string | number)[], type: string][]} */
    const cases = [
      [body({ name: "   " }), ["name"], "missing"],
      [body({ business_ids: [99] }), ["business_ids"], "value_error"],
      [body({ business_ids: ["2"] }), ["business_ids", 0], "int_type"],
      [body({ contact_type: "friend" }), ["contact_type"], "literal_error"],
      [body({ notes: "x".repeat(8001) }), ["notes"], "string_too_long"],
      [body({ phone: 5 }), ["phone"], "string_type"],
    ];
    for (const [payload, field, type] of cases) {
      const answer = await call("POST", "/contacts", payload);
      assert.equal(answer.status, 422, field.join("."));
      assert.deepEqual(
        answer.json.detail.map((entry) => [entry.loc, entry.type]),
        [[["body", ...field], type]],
      );
    }
    const someone = (await list())[0];
    assert.equal((await call("PATCH", `/contacts/${someone.id}`, { name: "" })).status, 422);
    assert.equal((await call("PATCH", `/contacts/${someone.id}`, { role: "Buyer" })).json.role, "Buyer");
  });

  it("keeps a personal contact to its owner, the book to its customer and to members with the contacts area", async () => {
    const admin = await service.signIn("avery.admin@velmora.test");
    const mine = await call("POST", "/contacts", body({ name: "Private Person", business_ids: [1] }));
    assert.equal((await call("GET", "/contacts?search=private", undefined, admin)).json.length, 0);
    assert.equal((await call("DELETE", `/contacts/${mine.json.id}`, undefined, admin)).status, 404);
    const shared = await call("POST", "/contacts", body({ name: "Shared Person", business_ids: [2] }));
    assert.equal((await call("GET", "/contacts?search=shared%20person", undefined, admin)).json[0].id, shared.json.id);

    const harbor = await service.signIn("owner@harborline.test");
    assert.deepEqual((await call("GET", "/contacts?search=shared", undefined, harbor)).json, []);
    assert.equal((await call("PATCH", `/contacts/${shared.json.id}`, { name: "Mine" }, harbor)).status, 404);
    assert.equal((await call("POST", "/contacts", body({ business_ids: [2] }), harbor)).status, 422);

    const member = await service.signIn("crew@velmora.test");
    const refused = await call("GET", "/contacts", undefined, member);
    assert.deepEqual([refused.status, refused.json.detail], [403, "Your Owner has not granted access to contacts."]);
    assert.equal((await call("POST", "/contacts", body(), member)).status, 403);
    assert.equal((await service.request("GET", "/contacts")).status, 401);
  });

  it("leaves a history event for every change and answers global search from the book", async () => {
    const created = await call("POST", "/contacts", body({ name: "Nia Park", company: "Park Tile", business_ids: [2] }));
    await call("PATCH", `/contacts/${created.json.id}`, { role: "Buyer" });
    await call("DELETE", `/contacts/${created.json.id}`);
    const events = service.store
      .table("timeline-events")
      .where((event) => event.object_type === "contact" && event.object_id === created.json.id);
    assert.deepEqual(
      events.map((event) => event.summary),
      ["Contact created: Nia Park", "Contact updated: Nia Park", "Contact deleted: Nia Park"],
    );

    const found = (await call("GET", "/search?q=ridgeview%20hoa")).json.contacts;
    assert.deepEqual(
      found.map((result) => [result.title, result.type, result.url]),
      [["Ridgeview HOA", "contact", "/app/contacts"]],
    );
  });

  it("grows the book through the growth control and its own test route", async () => {
    const before = (await list("?include_archived=true")).length;
    const response = await fetch(`${service.origin}/__control/grow`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ count: 5000, customer_id: 1 }),
    });
    assert.ok((await response.json()).grown.includes("contacts"));
    assert.ok((await list("?include_archived=true")).length >= before + 4000, "most grown contacts are the owner's or shared");

    const businesses = (await call("GET", "/businesses")).json.businesses.length;
    const grown = await service.testRoute("POST", "/contacts/grow", { count: 1000 });
    assert.equal(grown.status, 200);
    assert.equal((await call("GET", "/businesses")).json.businesses.length, businesses, "only contacts grow");
    assert.equal((await service.testRoute("POST", "/contacts/grow", { count: 10, customer_id: 99 })).status, 404);
  });
});
