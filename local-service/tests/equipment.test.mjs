import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { dueState } from "../src/shared/equipmentSchedule.mjs";

const DEMO_CREW = "crew@velmora.test";
const DEMO_ADMIN = "avery.admin@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";

const body = (fields = {}) => ({
  business_id: 2,
  name: "Test Loader",
  equipment_type: "mini_excavator",
  year: null,
  make: null,
  model: null,
  serial_vin: null,
  status: "ready",
  priority: "low",
  location: null,
  current_hours_miles: null,
  hours_miles_na: true,
  fuel_type: null,
  primary_use: null,
  purchase_date: null,
  battery_date: null,
  battery_date_na: true,
  registration_due_date: null,
  inspection_items: "Grease\nLights",
  notes: null,
  is_archived: false,
  ...fields,
});

const asNumber = (value) => (value === "" || value === null ? null : Number(value));

describe("stand-in: equipment", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, payload, token = owner) => service.request(method, path, { token, body: payload });
  const list = async (query = "", token = owner) => (await call("GET", `/equipment${query}`, undefined, token)).json;

  it("seeds a register over several businesses with natural-order names, every status and archived records", async () => {
    const all = await list("?include_archived=true");
    const everyone = service.store.table("equipment").all();
    assert.ok(everyone.length >= 60, `${everyone.length} records`);
    assert.ok(new Set(all.map((record) => record.business_id)).size >= 2);
    assert.deepEqual(
      new Set(all.map((record) => record.status)),
      new Set(["ready", "needs_attention", "out_of_service", "in_service_monitor", "being_repaired"]),
    );
    assert.ok(all.some((record) => record.status === "in_service_monitor" && record.base_status === "out_of_service"));
    for (const name of ["Truck 10", "truck 2", "Écoliner Trailer", "Ecoliner Box", "Unit 2", "Unit 10"])
      assert.ok(
        all.some((record) => record.name === name),
        name,
      );
    assert.ok(all.some((record) => record.archived_at !== null && record.is_archived === true));
    assert.ok(all.some((record) => record.inspection_items === null));
    assert.ok(all.some((record) => /,/.test(record.inspection_items ?? "") && /\n\n/.test(record.inspection_items)));
    assert.ok(all.some((record) => record.hours_miles_na === true) && all.some((record) => record.hours_miles_na === false));
    // Numbers travel both ways: JSON numbers and decimal (or blank) text.
    assert.ok(all.some((record) => typeof record.current_hours_miles === "number"));
    assert.ok(all.some((record) => typeof record.current_hours_miles === "string" && record.current_hours_miles !== ""));
    assert.ok(all.some((record) => record.current_hours_miles === ""));
    assert.ok(all.some((record) => typeof record.year === "string"));
    assert.deepEqual(Object.keys(all[0]).sort(), [
      "archived_at",
      "base_status",
      "battery_date",
      "battery_date_na",
      "business_id",
      "current_hours_miles",
      "equipment_type",
      "fuel_type",
      "hours_miles_na",
      "id",
      "inspection_items",
      "is_archived",
      "location",
      "make",
      "model",
      "name",
      "notes",
      "primary_use",
      "priority",
      "purchase_date",
      "registration_due_date",
      "serial_vin",
      "status",
      "year",
    ]);
  });

  it("filters by business and archived flag and refuses a business the user does not work in", async () => {
    const all = await list("?include_archived=true");
    /** @type {[query: string, keep: (record: any) => boolean][]} */
    const cases = [
      ["", (record) => record.archived_at === null],
      ["?include_archived=true", () => true],
      ["?business_id=2", (record) => record.business_id === 2 && record.archived_at === null],
      ["?business_id=3&include_archived=true", (record) => record.business_id === 3],
      ["?include_archived=false", (record) => record.archived_at === null],
    ];
    for (const [query, keep] of cases) {
      const ids = (await list(query)).map((record) => record.id).sort((a, b) => a - b);
      assert.deepEqual(
        ids,
        all
          .filter(keep)
          .map((record) => record.id)
          .sort((a, b) => a - b),
        query,
      );
    }
    assert.equal((await call("GET", "/equipment?business_id=5")).status, 404);
    assert.equal((await call("GET", "/equipment?business_id=two")).status, 422);
    const harbor = await list("", await service.signIn(HARBOR_OWNER));
    assert.ok(harbor.length > 0 && !harbor.some((record) => all.some((own) => own.id === record.id)));
  });

  it("lets only users with the equipment area in", async () => {
    const crew = await service.signIn(DEMO_CREW);
    const refused = await call("GET", "/equipment", undefined, crew);
    assert.equal(refused.status, 403);
    assert.equal(refused.json.detail, "Your Owner has not granted access to equipment.");
    assert.equal((await call("GET", "/equipment/1", undefined, crew)).status, 403);
    assert.equal((await call("GET", "/equipment", undefined, await service.signIn(DEMO_ADMIN))).status, 200);
    service.store.findUserByEmail(DEMO_CREW).permissions = ["equipment"];
    assert.equal((await call("GET", "/equipment", undefined, crew)).status, 200);
    service.store.findUserByEmail(DEMO_ADMIN).permissions = ["forms"];
    assert.equal((await call("GET", "/equipment", undefined, await service.signIn(DEMO_ADMIN))).status, 403);
  });

  it("creates, reads with its six lists, edits and quick-updates a record", async () => {
    const made = await call(
      "POST",
      "/equipment",
      body({ name: "  Test Loader ", make: "  ", current_hours_miles: 12.5, hours_miles_na: false }),
    );
    assert.equal(made.status, 201);
    assert.equal(made.json.name, "Test Loader");
    assert.equal(made.json.make, null);
    assert.equal(asNumber(made.json.current_hours_miles), 12.5);
    const id = made.json.id;

    const detail = (await call("GET", `/equipment/${id}`)).json;
    assert.deepEqual(Object.keys(detail).sort(), [
      "equipment",
      "inspections",
      "maintenance_records",
      "parts",
      "repair_records",
      "upcoming_maintenance",
    ]);
    assert.equal(detail.equipment.id, id);

    const edited = await call("PATCH", `/equipment/${id}`, {
      business_id: 3,
      name: "Loader 2",
      year: 2020,
      inspection_items: "Tracks",
    });
    assert.equal(edited.status, 200);
    assert.deepEqual(
      [edited.json.business_id, edited.json.name, asNumber(edited.json.year), edited.json.inspection_items],
      [3, "Loader 2", 2020, "Tracks"],
    );
    assert.equal((await call("PATCH", `/equipment/${id}`, { business_id: 5 })).status, 422);
    assert.equal((await call("PATCH", `/equipment/${id}`, { name: "   " })).status, 422);

    // Quick update: a chosen status replaces the monitored one and its underlying status.
    const monitored = (await list()).find((record) => record.status === "in_service_monitor" && record.base_status);
    const quick = await call("PATCH", `/equipment/${monitored.id}/quick-update`, {
      current_hours_miles: 130,
      hours_miles_na: true,
      location: "North lot",
      status: "being_repaired",
      priority: "high",
      notes: "Hydraulic leak",
    });
    assert.equal(quick.status, 200);
    assert.deepEqual(
      [
        asNumber(quick.json.current_hours_miles),
        quick.json.hours_miles_na,
        quick.json.location,
        quick.json.status,
        quick.json.base_status,
        quick.json.notes,
      ],
      [130, true, "North lot", "being_repaired", null, "Hydraulic leak"],
    );
    assert.equal((await call("PATCH", `/equipment/${id}/quick-update`, { status: "in_service_monitor" })).status, 422);
    assert.equal((await call("POST", "/equipment", body({ business_id: 6 }))).status, 422);
    assert.equal((await call("GET", `/equipment/${id}`, undefined, await service.signIn(HARBOR_OWNER))).status, 404);
  });

  it("archives, restores and deletes for good only an archived record", async () => {
    const id = (await call("POST", "/equipment", body())).json.id;
    const cases = [
      // [method, path, expected status, archived afterwards (null: gone)]
      ["DELETE", `/equipment/${id}/permanent`, 409, false],
      ["DELETE", `/equipment/${id}`, 204, true],
      ["POST", `/equipment/${id}/restore`, 200, false],
      ["DELETE", `/equipment/${id}`, 204, true],
      ["DELETE", `/equipment/${id}/permanent`, 204, null],
      ["GET", `/equipment/${id}`, 404, null],
    ];
    for (const [method, path, status, archived] of cases) {
      const answer = await call(method, path);
      assert.equal(answer.status, status, `${method} ${path}`);
      const record = (await list("?include_archived=true")).find((entry) => entry.id === id);
      if (archived === null) assert.equal(record, undefined);
      else assert.deepEqual([record.archived_at !== null, record.is_archived], [archived, archived], `${method} ${path}`);
    }
    assert.equal((await call("DELETE", `/equipment/${id}/permanent`)).json?.detail, "Equipment not found.");
    const refused = await call("DELETE", `/equipment/1/permanent`);
    assert.equal(refused.json.detail, "Archive the equipment before deleting it permanently.");
  });
});

describe("stand-in: equipment logbooks", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, payload, token = owner) => service.request(method, path, { token, body: payload });
  const detail = async (id) => (await call("GET", `/equipment/${id}`)).json;

  it("grows every logbook of one record for the benchmarks", async () => {
    const before = await detail(3);
    const grown = await service.testRoute("POST", "/equipment/3/logbooks/grow", {
      entries: 2,
      upcoming: 1,
      inspections: 4,
      repairs: 5,
      parts: 6,
    });
    assert.equal(grown.status, 200);
    const after = await detail(3);
    const added = (key) => after[key].length - before[key].length;
    assert.deepEqual(
      ["maintenance_records", "upcoming_maintenance", "inspections", "repair_records", "parts"].map(added),
      [2, 1, 4, 5, 6],
    );
  });

  it("computes the due state of upcoming items from the reading and the date", () => {
    const today = "2026-12-13";
    const reading = { current_hours_miles: 1000, hours_miles_na: false };
    const item = (fields) => ({ due_at_hours_miles: null, due_date: null, completed: false, ...fields });
    const cases = [
      ["past date", item({ due_date: "2026-12-12" }), reading, { due_in: null, is_due: true }],
      ["today", item({ due_date: today }), reading, { due_in: null, is_due: true }],
      ["future date", item({ due_date: "2026-12-14" }), reading, { due_in: null, is_due: false }],
      ["reading passed", item({ due_at_hours_miles: 987.5 }), reading, { due_in: -12.5, is_due: true }],
      ["reading reached", item({ due_at_hours_miles: 1000 }), reading, { due_in: 0, is_due: true }],
      ["reading ahead", item({ due_at_hours_miles: 1250 }), reading, { due_in: 250, is_due: false }],
      [
        "reading not applicable",
        item({ due_at_hours_miles: 10 }),
        { current_hours_miles: 1000, hours_miles_na: true },
        { due_in: null, is_due: false },
      ],
      [
        "no reading",
        item({ due_at_hours_miles: 10 }),
        { current_hours_miles: null, hours_miles_na: false },
        { due_in: null, is_due: false },
      ],
      [
        "completed and overdue",
        item({ due_date: "2026-01-01", due_at_hours_miles: 5, completed: true }),
        reading,
        { due_in: -995, is_due: false },
      ],
      [
        "future date but reading passed",
        item({ due_date: "2027-01-01", due_at_hours_miles: 900 }),
        reading,
        { due_in: -100, is_due: true },
      ],
    ];
    for (const [name, entry, equipment, expected] of cases) assert.deepEqual(dueState(entry, equipment, today), expected, name);
  });

  it("seeds long histories and upcoming items due by date and by reading", async () => {
    const seeded = await detail(1);
    assert.ok(seeded.maintenance_records.length >= 20);
    assert.ok(seeded.inspections.length > 0 && seeded.repair_records.length > 0 && seeded.parts.length > 0);
    const upcoming = seeded.upcoming_maintenance;
    assert.ok(upcoming.some((entry) => entry.completed));
    assert.ok(
      upcoming.some((entry) => entry.due_date !== null && entry.is_due) &&
        upcoming.some((entry) => entry.due_date !== null && !entry.is_due),
    );
    assert.ok(
      upcoming.some((entry) => entry.due_in < 0 && entry.is_due) && upcoming.some((entry) => entry.due_in > 0 && !entry.is_due),
    );
  });

  it("adds and deletes entries of the five logbooks; a re-create may carry fields of the deleted entry", async () => {
    /** @type {[segment: string, list: string, body: object][]} */
    const cases = [
      [
        "inspections",
        "inspections",
        {
          inspection_date: "2026-12-01",
          status: "ready",
          greased: true,
          fluids_ok: false,
          safety_items: "Lights",
          priority: "low",
        },
      ],
      [
        "maintenance",
        "maintenance_records",
        { service_date: "2026-12-02", hours_miles: 12.5, work_performed: " Oil change ", cost: 19.99 },
      ],
      [
        "upcoming",
        "upcoming_maintenance",
        {
          service_item: "Belts",
          due_at_hours_miles: 100,
          due_date: null,
          current_hours_miles: 1,
          priority: "high",
          completed: false,
        },
      ],
      ["repairs", "repair_records", { repair_date: "2026-12-03", issue: "Flat tire" }],
      ["parts", "parts", { part: "Fuse 10A", part_number: "F10", reorder: true }],
    ];
    for (const [segment, list, body] of cases) {
      const added = await call("POST", `/equipment/2/${segment}`, body);
      assert.equal(added.status, 201, segment);
      assert.equal(added.json.equipment_id, 2);
      assert.ok(
        (await detail(2))[list].some((entry) => entry.id === added.json.id),
        segment,
      );
      assert.equal((await call("DELETE", `/equipment/records/${segment}/${added.json.id}`)).status, 204, segment);
      assert.equal((await detail(2))[list].length, 0, segment);
      const { id, equipment_id: _equipment, created_at: _created, updated_at: _updated, ...fields } = added.json;
      const again = await call("POST", `/equipment/2/${segment}`, {
        ...fields,
        id,
        due_in: 5,
        is_due: true,
        created_at: "2020-01-01T00:00:00Z",
      });
      assert.equal(again.status, 201, segment);
      assert.notEqual(again.json.id, id);
      assert.equal(again.json.created_at === "2020-01-01T00:00:00Z", false);
      assert.equal((await call("DELETE", `/equipment/records/${segment}/${id}`)).status, 404, segment);
    }
    assert.equal(
      (await call("POST", "/equipment/2/maintenance", { service_date: "2026-12-02", work_performed: "  " })).status,
      422,
    );
    assert.equal((await call("POST", "/equipment/2/repairs", { repair_date: "not a date", issue: "X" })).status, 422);
    const harbor = await service.signIn("owner@harborline.test");
    assert.equal((await call("POST", "/equipment/2/parts", { part: "X" }, harbor)).status, 404);
    const seededEntry = (await detail(1)).parts[0];
    assert.equal((await call("DELETE", `/equipment/records/parts/${seededEntry.id}`, undefined, harbor)).status, 404);
  });

  it("edits a maintenance record only against the version it loaded", async () => {
    const record = (await detail(1)).maintenance_records[0];
    const edit = (fields) => call("PATCH", `/equipment/records/maintenance/${record.id}`, { ...fields });
    const saved = await edit({
      work_performed: "Oil and filter change, 15W-40",
      cost: 42,
      expected_updated_at: record.updated_at,
    });
    assert.equal(saved.status, 200);
    assert.deepEqual([saved.json.work_performed, saved.json.cost], ["Oil and filter change, 15W-40", 42]);
    const stale = await edit({ work_performed: "Overwritten", expected_updated_at: "2020-01-01T00:00:00.000Z" });
    assert.equal(stale.status, 409);
    assert.equal(stale.json.detail, "This maintenance record was changed by someone else. Reload it and try again.");
    assert.equal(
      (await detail(1)).maintenance_records.find((entry) => entry.id === record.id).work_performed,
      "Oil and filter change, 15W-40",
    );
  });
});
