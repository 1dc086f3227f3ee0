import { json, routeKey } from "@/test/fakeApi";
import { equipmentListPath, getEquipmentDetail, getEquipmentList } from "./equipmentApi";

function answer(body: unknown) {
  const calls: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      calls.push(`${routeKey(input, init)}${new URL(String(input)).search}`);
      return json(200, body);
    }),
  );
  return calls;
}

afterEach(() => vi.unstubAllGlobals());

const record = (id: number, name: string, fields: Record<string, unknown> = {}) => ({
  id,
  name,
  business_id: 2,
  equipment_type: "truck",
  status: "ready",
  priority: "low",
  year: null,
  current_hours_miles: null,
  hours_miles_na: false,
  archived_at: null,
  is_archived: false,
  ...fields,
});

describe("equipmentListPath", () => {
  it.each([
    ["all", false, "/equipment"],
    ["all", true, "/equipment?include_archived=true"],
    [7, false, "/equipment?business_id=7"],
    [7, true, "/equipment?business_id=7&include_archived=true"],
  ] as const)("scope %s, archived %s asks for %s", (scope, archived, path) => {
    expect(equipmentListPath(scope, archived)).toBe(path);
  });
});

describe("getEquipmentList", () => {
  it("normalises numbers sent as numbers or text and sorts names in natural order, ties by id", async () => {
    const calls = answer([
      record(5, "Truck 10", { current_hours_miles: "125.5", year: "2019" }),
      record(4, "truck 2", { current_hours_miles: "" }),
      record(3, "Écoliner", { current_hours_miles: "n/a" }),
      record(9, "Unit 2", { current_hours_miles: "   " }),
      record(1, "ecoliner", { current_hours_miles: 88 }),
      record(2, "Unit 10", { current_hours_miles: "1e400" }),
      record(8, "unit 2", { current_hours_miles: null, year: 2021 }),
      record(6, "Apex", {}),
    ]);
    const list = await getEquipmentList(7, true);
    expect(calls).toEqual(["GET /equipment?business_id=7&include_archived=true"]);
    expect(list.map((entry) => [entry.name, entry.id, entry.current_hours_miles, entry.year])).toEqual([
      ["Apex", 6, null, null],
      ["ecoliner", 1, 88, null],
      ["Écoliner", 3, null, null],
      ["truck 2", 4, null, null],
      ["Truck 10", 5, 125.5, 2019],
      ["unit 2", 8, null, 2021],
      ["Unit 2", 9, null, null],
      ["Unit 10", 2, null, null],
    ]);
  });
});

describe("getEquipmentDetail", () => {
  it("normalises every logbook's numbers and sorts each list in its own order", async () => {
    const stamp = { equipment_id: 1, created_at: "", updated_at: "" };
    answer({
      equipment: record(1, "Truck 1", { current_hours_miles: "10.25" }),
      inspections: [
        { ...stamp, id: 3, inspection_date: "2026-01-02", hours_miles: "40" },
        { ...stamp, id: 1, inspection_date: "2026-03-01", hours_miles: 12 },
        { ...stamp, id: 2, inspection_date: "2026-01-02", hours_miles: "" },
        { ...stamp, id: 4, inspection_date: "", hours_miles: null },
      ],
      maintenance_records: [
        { ...stamp, id: 2, service_date: "2025-05-01", cost: "19.99", hours_miles: null },
        { ...stamp, id: 1, service_date: "2026-05-01", cost: 5, hours_miles: "7" },
      ],
      upcoming_maintenance: [
        { ...stamp, id: 1, service_item: "Oil", due_date: "2026-01-01", completed: true, due_in: "-3" },
        { ...stamp, id: 2, service_item: "Belts", due_date: null, completed: false, due_in: null },
        { ...stamp, id: 3, service_item: "Filter 10", due_date: "2026-06-01", completed: false, due_in: "12.5" },
        { ...stamp, id: 4, service_item: "filter 2", due_date: "2026-06-01", completed: false, due_in: null },
        { ...stamp, id: 5, service_item: "Tires", due_date: "2026-02-01", completed: false, due_in: null },
      ],
      repair_records: [
        { ...stamp, id: 1, repair_date: "2025-01-01", cost: "" },
        { ...stamp, id: 2, repair_date: "2026-01-01", cost: "250" },
      ],
      parts: [
        { ...stamp, id: 1, part: "Filter 10", last_cost: "4.5", quantity_on_hand: "3" },
        { ...stamp, id: 2, part: "filter 9", last_cost: null, quantity_on_hand: 1 },
      ],
    });
    const detail = await getEquipmentDetail(1);
    expect(detail.equipment.current_hours_miles).toBe(10.25);
    expect(detail.inspections.map((entry) => [entry.id, entry.hours_miles])).toEqual([
      [1, 12],
      [2, null],
      [3, 40],
      [4, null],
    ]);
    expect(detail.maintenance_records.map((entry) => [entry.id, entry.cost, entry.hours_miles])).toEqual([
      [1, 5, 7],
      [2, 19.99, null],
    ]);
    expect(detail.upcoming_maintenance.map((entry) => [entry.id, entry.due_in])).toEqual([
      [5, null],
      [4, null],
      [3, 12.5],
      [2, null],
      [1, -3],
    ]);
    expect(detail.repair_records.map((entry) => [entry.id, entry.cost])).toEqual([
      [2, 250],
      [1, null],
    ]);
    expect(detail.parts.map((entry) => [entry.id, entry.last_cost, entry.quantity_on_hand])).toEqual([
      [2, null, 1],
      [1, 4.5, 3],
    ]);
  });
});
