// @vitest-environment node
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { detailsBody, detailsDraft, quickUpdateBody, quickUpdateDraft } from "./detailsDraft";

describe("record editors", () => {
  const record = {
    id: 1,
    business_id: 2,
    name: "Truck 1",
    equipment_type: "truck",
    status: "in_service_monitor",
    base_status: "out_of_service",
    priority: "high",
    year: 2019,
    make: null,
    model: "F-350",
    serial_vin: null,
    location: null,
    current_hours_miles: 125.5,
    hours_miles_na: false,
    fuel_type: null,
    primary_use: null,
    purchase_date: null,
    battery_date: "2025-01-01",
    battery_date_na: false,
    registration_due_date: null,
    notes: null,
    inspection_items: null,
    archived_at: null,
    is_archived: false,
  } satisfies Equipment;

  it("quick update starts from the underlying status and sends the reading even while N/A is ticked", () => {
    const draft = quickUpdateDraft(record);
    expect(draft).toEqual({
      hoursMiles: "125.5",
      hoursMilesNa: false,
      location: "",
      status: "out_of_service",
      priority: "high",
      notes: "",
    });
    expect(quickUpdateBody({ ...draft, hoursMilesNa: true, location: " Yard ", notes: "  " })).toEqual({
      current_hours_miles: 125.5,
      hours_miles_na: true,
      location: "Yard",
      status: "out_of_service",
      priority: "high",
      notes: null,
    });
  });

  it("details start from the record (default items for null) and send trimmed values", () => {
    const draft = detailsDraft(record);
    expect(draft).toMatchObject({
      year: "2019",
      make: "",
      inspectionItems: "Grease\nLights\nTires\nFluids\nBattery\nBelts\nHydraulic Hoses\nBrakes\nSafety Equipment",
    });
    expect(
      detailsBody({ ...draft, name: " Truck 1b ", businessId: "3", batteryDateNa: true, inspectionItems: "\nTires\n" }),
    ).toMatchObject({
      business_id: 3,
      name: "Truck 1b",
      year: 2019,
      make: null,
      battery_date: null,
      battery_date_na: true,
      inspection_items: "Tires",
    });
  });
});
