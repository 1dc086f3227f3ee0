import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { withConflicts } from "../src/shared/equipmentSchedule.mjs";

const DEMO_CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";

describe("stand-in: reservation conflicts", () => {
  const span = (id, start, end, equipment = 1) => ({ id, equipment_id: equipment, start_date: start, end_date: end });
  const counts = (list) => withConflicts(list).map((reservation) => [reservation.has_conflict, reservation.conflict_count]);
  /** @type {[name: string, list: object[], expected: [boolean, number][]][]} */
  const cases = [
    [
      "apart by a day",
      [span(1, "2026-03-01", "2026-03-02"), span(2, "2026-03-03", "2026-03-04")],
      [
        [false, 0],
        [false, 0],
      ],
    ],
    [
      "touching on one shared day",
      [span(1, "2026-03-01", "2026-03-03"), span(2, "2026-03-03", "2026-03-05")],
      [
        [true, 1],
        [true, 1],
      ],
    ],
    [
      "one-day spans on the same day",
      [span(1, "2026-03-03", "2026-03-03"), span(2, "2026-03-03", "2026-03-03")],
      [
        [true, 1],
        [true, 1],
      ],
    ],
    [
      "containment",
      [span(1, "2026-03-01", "2026-03-31"), span(2, "2026-03-10", "2026-03-12")],
      [
        [true, 1],
        [true, 1],
      ],
    ],
    [
      "three-way: a long span over two that do not meet",
      [span(1, "2026-03-01", "2026-03-10"), span(2, "2026-03-02", "2026-03-03"), span(3, "2026-03-08", "2026-03-12")],
      [
        [true, 2],
        [true, 1],
        [true, 1],
      ],
    ],
    [
      "three-way: all three on one day",
      [span(1, "2026-03-01", "2026-03-05"), span(2, "2026-03-05", "2026-03-06"), span(3, "2026-03-04", "2026-03-05")],
      [
        [true, 2],
        [true, 2],
        [true, 2],
      ],
    ],
    [
      "the same days on other equipment",
      [span(1, "2026-03-01", "2026-03-05"), span(2, "2026-03-01", "2026-03-05", 2)],
      [
        [false, 0],
        [false, 0],
      ],
    ],
  ];
  for (const [name, list, expected] of cases) {
    it(name, () => assert.deepEqual(counts(list), expected));
  }
});

describe("stand-in: equipment reservations", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, payload, token = owner) => service.request(method, path, { token, body: payload });
  const today = () => service.store.now().toISOString().slice(0, 10);
  const dayFrom = (days) => {
    const date = new Date(`${today()}T00:00:00Z`);
    date.setUTCDate(date.getUTCDate() + days);
    return date.toISOString().slice(0, 10);
  };
  const projectsOf = (businessId, archived = false) =>
    service.store
      .table("projects")
      .where(
        (project) => project.customer_id === 1 && project.business_id === businessId && Boolean(project.archived_at) === archived,
      );
  const body = (fields = {}) => ({
    business_id: 2,
    equipment_id: 3,
    project_id: null,
    start_date: dayFrom(40),
    end_date: dayFrom(41),
    notes: null,
    ...fields,
  });

  it("answers the seed by start date, conflicts counted, filtered by start, business and equipment", async () => {
    const all = (await call("GET", "/calendar/equipment-reservations")).json;
    const starts = all.map((reservation) => reservation.start_date);
    assert.deepEqual(starts, [...starts].sort());
    assert.ok(
      all.some((reservation) => reservation.end_date < today()),
      "a finished one without a start filter",
    );
    const fromToday = (await call("GET", `/calendar/equipment-reservations?start=${today()}`)).json;
    assert.ok(fromToday.length > 0 && fromToday.every((reservation) => reservation.end_date >= today()));
    assert.ok(
      fromToday.some((reservation) => reservation.start_date < today()),
      "an active one stays",
    );
    const truck = (await call("GET", `/calendar/equipment-reservations?start=${today()}&equipment_id=3`)).json;
    assert.ok(truck.length >= 3 && truck.every((reservation) => reservation.equipment_id === 3));
    assert.ok(truck.some((reservation) => reservation.has_conflict && reservation.conflict_count === 1));
    assert.ok(truck.some((reservation) => reservation.project_name !== null));
    const third = (await call("GET", "/calendar/equipment-reservations?business_id=3")).json;
    assert.ok(third.length > 0 && third.every((reservation) => reservation.business_id === 3));
    assert.equal((await call("GET", "/calendar/equipment-reservations?start=soon")).status, 422);
  });

  it("creates with the project's name and the conflicts it makes, and deletes", async () => {
    const [project] = projectsOf(2);
    const made = await call(
      "POST",
      "/calendar/equipment-reservations",
      body({ project_id: project.id, start_date: dayFrom(11), end_date: dayFrom(30), notes: "  Crew two  " }),
    );
    assert.equal(made.status, 201);
    assert.equal(made.json.project_name, project.name);
    assert.equal(made.json.notes, "Crew two");
    // Over the seeded pair of day 10–12 and 12–14 and the single day 20–21.
    assert.deepEqual([made.json.has_conflict, made.json.conflict_count], [true, 3]);
    const blank = await call("POST", "/calendar/equipment-reservations", body({ notes: "   " }));
    assert.equal(blank.json.notes, null);
    assert.equal((await call("DELETE", `/calendar/equipment-reservations/${made.json.id}`)).status, 204);
    assert.equal((await call("DELETE", `/calendar/equipment-reservations/${made.json.id}`)).status, 404);
    const truck = (await call("GET", "/calendar/equipment-reservations?equipment_id=3")).json;
    assert.ok(!truck.some((reservation) => reservation.id === made.json.id));
  });

  it("refuses with 422 what the service would not book", async () => {
    const otherBusinessProject = projectsOf(3)[0];
    const archivedProject = service.store
      .table("projects")
      .where((project) => project.customer_id === 1 && project.archived_at)[0];
    const archivedEquipment = service.store
      .table("equipment")
      .where((record) => record.customer_id === 1 && record.archived_at)[0];
    const harborEquipment = service.store.table("equipment").where((record) => record.customer_id === 2)[0];
    /** @type {[name: string, payload: object, field: string, message: string | null][]} */
    const cases = [
      [
        "end before start",
        body({ start_date: dayFrom(5), end_date: dayFrom(4) }),
        "end_date",
        "End date must be on or after the start date",
      ],
      [
        "a project of another business",
        body({ project_id: otherBusinessProject.id }),
        "project_id",
        "Choose an active project of this business",
      ],
      [
        "an archived project",
        body({
          business_id: archivedProject.business_id,
          equipment_id: service.store
            .table("equipment")
            .where((record) => record.business_id === archivedProject.business_id && !record.archived_at)[0].id,
          project_id: archivedProject.id,
        }),
        "project_id",
        "Choose an active project of this business",
      ],
      ["a missing project", body({ project_id: 999999 }), "project_id", "Choose an active project of this business"],
      ["equipment of another business", body({ business_id: 3 }), "equipment_id", "Choose equipment of this business"],
      [
        "another customer's equipment",
        body({ equipment_id: harborEquipment.id }),
        "equipment_id",
        "Choose equipment of this business",
      ],
      [
        "archived equipment",
        body({ business_id: archivedEquipment.business_id, equipment_id: archivedEquipment.id }),
        "equipment_id",
        "Archived equipment cannot be reserved",
      ],
      [
        "another customer's business",
        body({ business_id: harborEquipment.business_id }),
        "business_id",
        "Choose one of your businesses",
      ],
      ["a date that is not one", body({ start_date: "2026-02-30" }), "start_date", null],
    ];
    for (const [name, payload, field, message] of cases) {
      const answer = await call("POST", "/calendar/equipment-reservations", payload);
      assert.equal(answer.status, 422, name);
      const problem = answer.json.detail.find((entry) => entry.loc[1] === field);
      assert.ok(problem, `${name}: ${JSON.stringify(answer.json.detail)}`);
      if (message) assert.equal(problem.msg, `Value error, ${message}`, name);
    }
  });

  it("opens to the equipment or the calendar area, within the user's businesses and customer", async () => {
    const crew = await service.signIn(DEMO_CREW);
    const crewUser = service.store.findUserByEmail(DEMO_CREW);
    crewUser.permissions = ["forms"];
    const refused = await call("GET", "/calendar/equipment-reservations", undefined, crew);
    assert.equal(refused.status, 403);
    assert.equal(refused.json.detail, "Your Owner has not granted access to equipment reservations.");
    assert.equal((await call("POST", "/calendar/equipment-reservations", body(), crew)).status, 403);
    for (const area of ["equipment", "calendar"]) {
      crewUser.permissions = [area];
      assert.equal((await call("GET", "/calendar/equipment-reservations", undefined, crew)).status, 200, area);
    }
    const harbor = await service.signIn(HARBOR_OWNER);
    const theirs = (await call("GET", "/calendar/equipment-reservations", undefined, harbor)).json;
    assert.ok(!theirs.some((reservation) => reservation.business_id === 2));
    assert.equal((await call("DELETE", "/calendar/equipment-reservations/1", undefined, harbor)).status, 404);
  });

  it("grows one equipment's reservations for the benchmark", async () => {
    const grown = await service.testRoute("POST", "/equipment/3/reservations/grow", { count: 50 });
    assert.equal(grown.status, 200);
    const truck = (await call("GET", "/calendar/equipment-reservations?equipment_id=3")).json;
    assert.ok(truck.length >= 50);
    assert.ok(truck.some((reservation) => reservation.project_name?.startsWith("Grown project") && reservation.has_conflict));
  });

  it("grows the customer's reservations over its equipment for the benchmark, a third holding today", async () => {
    const before = (await call("GET", "/calendar/equipment-reservations")).json.length;
    const grown = await service.testRoute("POST", "/calendar/equipment-reservations/grow", { count: 30 });
    assert.equal(grown.status, 200);
    const all = (await call("GET", "/calendar/equipment-reservations")).json;
    assert.equal(all.length, before + 30);
    const added = all.filter((reservation) => reservation.id > Math.max(...all.map((entry) => entry.id)) - 30);
    assert.ok(new Set(added.map((reservation) => reservation.equipment_id)).size > 1, "spread over the equipment");
    assert.equal(added.filter((reservation) => reservation.start_date <= today() && today() <= reservation.end_date).length, 10);
    assert.equal(
      (await service.testRoute("POST", "/calendar/equipment-reservations/grow", { count: 1, customer_id: 9999 })).status,
      404,
    );
  });
});
