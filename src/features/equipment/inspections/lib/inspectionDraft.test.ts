// @vitest-environment node
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { clearedInspection, inspectionBody, inspectionDraft, tickItem } from "./inspectionDraft";

const record = {
  id: 1,
  business_id: 2,
  name: "Truck 1",
  equipment_type: "truck",
  status: "in_service_monitor",
  base_status: "out_of_service",
  priority: "high",
  year: null,
  make: null,
  model: null,
  serial_vin: null,
  location: null,
  current_hours_miles: 120,
  hours_miles_na: false,
  fuel_type: null,
  primary_use: null,
  purchase_date: null,
  battery_date: null,
  battery_date_na: false,
  registration_due_date: null,
  notes: null,
  inspection_items: "Grease\nFluids\nLights",
  archived_at: null,
  is_archived: false,
} satisfies Equipment;

describe("inspection form", () => {
  it("starts from the record and today, with the status beneath a monitored one", () => {
    expect(inspectionDraft(record, "2026-12-13")).toMatchObject({
      date: "2026-12-13",
      hoursMiles: "120",
      status: "out_of_service",
      priority: "high",
      ticked: [],
    });
  });

  it.each([
    [
      "in the order of ticking, with both flags",
      [
        ["Fluids", true],
        ["Grease", true],
      ],
      { safety_items: "Fluids\nGrease", greased: true, fluids_ok: true },
    ],
    ["GREASE in capitals is the grease item", [["GREASE", true]], { safety_items: "GREASE", greased: true, fluids_ok: false }],
    [
      "an unticked item leaves and drops its flag",
      [
        ["Grease", true],
        ["Lights", true],
        ["Grease", false],
      ],
      { safety_items: "Lights", greased: false, fluids_ok: false },
    ],
    ["nothing ticked sends null", [], { safety_items: null, greased: false, fluids_ok: false, wear_items: null }],
  ] as const)("ticks %s", (_case, ticks, body) => {
    let draft = inspectionDraft(record, "2026-12-13");
    for (const [item, checked] of ticks) draft = tickItem(draft, item, checked);
    expect(inspectionBody(draft)).toMatchObject(body);
  });

  it("sends no reading while N/A is ticked and keeps date, reading, place, status and priority after sending", () => {
    const draft = {
      ...tickItem(inspectionDraft(record, "2026-12-13"), "Fluids", true),
      hoursMilesNa: true,
      notes: "ok",
      location: " Yard ",
    };
    expect(inspectionBody(draft)).toMatchObject({ hours_miles: null, location: "Yard", notes: "ok", status: "out_of_service" });
    expect(clearedInspection(draft)).toMatchObject({
      date: "2026-12-13",
      hoursMilesNa: true,
      location: " Yard ",
      ticked: [],
      greased: false,
      fluidsOk: false,
      notes: "",
    });
  });
});
