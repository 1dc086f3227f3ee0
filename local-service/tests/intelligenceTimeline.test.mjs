// The intelligence facts and search, and the completed history with its notes.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { SECTION_KEYS } from "../src/routes/intelligence/intelligenceSummary.mjs";

describe("stand-in: intelligence and completed history", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, body, token = owner) => service.request(method, path, { token, body });
  const metric = (section, label) => section.metrics.find((entry) => entry.label === label)?.value;

  it("answers the seven sections in order, each computed from the customer's records", async () => {
    const { status, json } = await call("GET", "/intelligence");
    assert.equal(status, 200);
    assert.deepEqual(Object.keys(json), SECTION_KEYS);
    for (const key of SECTION_KEYS) {
      assert.equal(json[key].key, key);
      assert.ok(json[key].title && json[key].summary, key);
      assert.ok(Array.isArray(json[key].metrics) && Array.isArray(json[key].items), key);
      for (const entry of [...json[key].metrics, ...json[key].items]) {
        if (entry.url !== undefined) assert.match(entry.url, /^\/app\//, key);
      }
    }
    const activeBefore = Number(metric(json.business_health, "Active Projects"));
    assert.ok(activeBefore > 0);

    // A new project moves the figures and, having no estimate, becomes a risk.
    const created = await call("POST", "/field-notes/projects", {
      business_id: 2,
      name: "Quarry Road Porch",
      project_type: "service",
    });
    assert.equal(created.status, 201);
    const after = (await call("GET", "/intelligence")).json;
    assert.equal(Number(metric(after.business_health, "Active Projects")), activeBefore + 1);
    const withoutEstimates = (summary) => Number(metric(summary.upcoming_risks, "Projects Without Estimates"));
    assert.equal(withoutEstimates(after), withoutEstimates(json) + 1);
    assert.equal(after.timeline_highlights.items[0].title, "Project created: Quarry Road Porch");

    // Planned maintenance due by date or by the meter reading counts; a completed item does not.
    const [truck, trailer] = service.store
      .table("equipment")
      .where((record) => record.customer_id === 1 && !record.archived_at && record.current_hours_miles !== null);
    const upcoming = service.store.table("equipment-upcoming");
    // Only these items: the seeded ones would come first in the list.
    for (const seeded of upcoming.all()) upcoming.delete(seeded.id);
    const dueBefore = Number(metric((await call("GET", "/intelligence")).json.equipment_intelligence, "Maintenance Due"));
    upcoming.insert({
      equipment_id: truck.id,
      service_item: "Oil change",
      due_date: service.store.now().toISOString().slice(0, 10),
      due_at_hours_miles: null,
      completed: false,
    });
    upcoming.insert({
      equipment_id: trailer.id,
      service_item: "Grease",
      due_date: null,
      due_at_hours_miles: Number(trailer.current_hours_miles) - 1,
      completed: false,
    });
    upcoming.insert({
      equipment_id: trailer.id,
      service_item: "Done already",
      due_date: "2020-01-01",
      due_at_hours_miles: null,
      completed: true,
    });
    const equipment = (await call("GET", "/intelligence")).json.equipment_intelligence;
    assert.equal(metric(equipment, "Maintenance Due"), String(dueBefore + 2));
    assert.deepEqual(
      equipment.items.slice(0, 2).map((item) => item.subtitle),
      ["Oil change", "Grease"],
    );

    // Another customer's facts are its own.
    const harbor = await service.signIn("owner@harborline.test");
    const theirs = (await call("GET", "/intelligence", undefined, harbor)).json;
    assert.ok(!theirs.timeline_highlights.items.some((item) => item.title.includes("Quarry Road Porch")));
  });

  it("searches the five lists with a form-encoded query, blanks trimmed, within the customer", async () => {
    await call("POST", "/field-notes/projects", { business_id: 2, name: "Kitchen Refit Zeta", project_type: "service" });
    const { json } = await call("GET", "/intelligence/search?q=+kitchen+refit++");
    assert.deepEqual(Object.keys(json), ["projects", "equipment", "subcontractors", "templates", "timeline"]);
    assert.deepEqual(
      json.projects.map((result) => [result.type, result.title, result.url]),
      [["project", "Kitchen Refit Zeta", "/app/projects"]],
    );
    assert.ok(json.timeline.some((result) => result.title === "Project created: Kitchen Refit Zeta"));
    const blank = (await call("GET", "/intelligence/search?q=%20")).json;
    assert.ok(Object.values(blank).every((list) => list.length === 0));
    const harbor = await service.signIn("owner@harborline.test");
    const theirs = (await call("GET", "/intelligence/search?q=refit+zeta", undefined, harbor)).json;
    assert.ok(Object.values(theirs).every((list) => list.length === 0));
  });

  it("pages the history newest first with filters, has_more and total, instants in one format", async () => {
    const first = (await call("GET", "/timeline/page?limit=50&offset=0")).json;
    assert.equal(first.items.length, 50);
    assert.equal(first.offset, 0);
    assert.equal(first.has_more, true);
    assert.ok(first.total > 50);
    const second = (await call("GET", "/timeline/page?limit=50&offset=50")).json;
    assert.equal(second.offset, 50);
    const all = [...first.items, ...second.items];
    assert.equal(new Set(all.map((event) => event.id)).size, 100);
    for (let index = 1; index < all.length; index += 1) {
      const [newer, older] = [all[index - 1], all[index]];
      assert.ok(newer.occurred_at > older.occurred_at || (newer.occurred_at === older.occurred_at && newer.id > older.id));
    }
    assert.ok(all.every((event) => /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/.test(event.occurred_at)));
    assert.ok(all.every((event) => !("customer_id" in event)));

    const projects = (await call("GET", "/timeline/page?object_type=project&category=project_events&limit=5&offset=0")).json;
    assert.ok(projects.items.every((event) => event.object_type === "project" && event.category === "project_events"));
    const one = projects.items[0];
    const byId = (await call("GET", `/timeline/page?object_type=project&object_id=${one.object_id}&limit=50&offset=0`)).json;
    assert.ok(byId.total >= 1 && byId.items.every((event) => event.object_id === one.object_id));
    const last = (await call("GET", `/timeline/page?limit=50&offset=${first.total - 1}`)).json;
    assert.deepEqual([last.items.length, last.has_more], [1, false]);

    for (const query of ["limit=0", "offset=-1", "category=gossip", "object_type=planet", "object_id=abc"]) {
      assert.equal((await call("GET", `/timeline/page?${query}`)).status, 422, query);
    }
  });

  it("adds a trimmed note to a record of the customer and refuses anything else with a detail", async () => {
    const added = await call("POST", "/timeline/notes", {
      object_type: "business",
      object_id: 2,
      note: "  Crew met the owner.\nGate code changed.  ",
    });
    assert.equal(added.status, 201);
    const page = (await call("GET", "/timeline/page?object_type=business&object_id=2&category=notes&limit=50&offset=0")).json;
    assert.equal(page.total, 1);
    assert.deepEqual(
      [page.items[0].event_type, page.items[0].note, page.items[0].author_name, page.items[0].event_metadata.business_id],
      ["note", "Crew met the owner.\nGate code changed.", "Dana Demo", 2],
    );

    const CASES = [
      [{ object_type: "business", object_id: 2, note: "   " }, 422],
      [{ object_type: "business", object_id: 2, note: "x".repeat(8001) }, 422],
      [{ object_type: "business", object_id: 0, note: "Zero" }, 422],
      [{ object_type: "business", object_id: 2.5, note: "Half" }, 422],
      [{ object_type: "calendar_event", object_id: 1, note: "Not listable" }, 422],
      [{ object_type: "project", object_id: 999999, note: "Missing" }, 404],
    ];
    for (const [body, status] of CASES) {
      const answer = await call("POST", "/timeline/notes", body);
      assert.equal(answer.status, status, JSON.stringify(body).slice(0, 80));
      assert.ok(answer.json.detail, "carries a detail");
    }
    assert.equal(
      (await call("POST", "/timeline/notes", { object_type: "business", object_id: 2, note: "x".repeat(8000) })).status,
      201,
    );
  });
});
