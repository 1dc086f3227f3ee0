// @vitest-environment node
import { isDraftChanged, newEquipmentBody, newEquipmentDraft, type NewEquipmentDraft } from "./newEquipmentDraft";

describe("new equipment form", () => {
  it.each<[string, Partial<NewEquipmentDraft>, boolean]>([
    ["a fresh form", {}, false],
    ["blanks in the name", { name: "  " }, true],
    ["another business", { businessId: "3" }, true],
    ["another type", { equipmentType: "truck" }, true],
    ["another status", { status: "out_of_service" }, true],
    ["another priority", { priority: "high" }, true],
    ["hours N/A unticked", { hoursMilesNa: false }, true],
    ["battery N/A ticked", { batteryDateNa: true }, true],
    ["a typed date", { purchaseDate: "2026-01-02" }, true],
    ["notes", { notes: "x" }, true],
  ])("%s counts as changed: %s", (_case, changes, changed) => {
    expect(isDraftChanged({ ...newEquipmentDraft(2), ...changes }, 2)).toBe(changed);
  });

  it("builds the create body, readings and battery date left out while their N/A is ticked", () => {
    const draft: NewEquipmentDraft = {
      ...newEquipmentDraft(2),
      name: "  Loader 3 ",
      year: "2020",
      make: "  ",
      hoursMiles: "12.5",
      batteryDate: "2026-01-01",
      batteryDateNa: true,
      registrationDueDate: "2026-06-30",
    };
    expect(newEquipmentBody(draft)).toMatchObject({
      business_id: 2,
      name: "Loader 3",
      year: 2020,
      make: null,
      current_hours_miles: null,
      hours_miles_na: true,
      battery_date: null,
      battery_date_na: true,
      registration_due_date: "2026-06-30",
      inspection_items: "Grease\nLights\nTires\nFluids\nBattery\nBelts\nHydraulic Hoses\nBrakes\nSafety Equipment",
      is_archived: false,
    });
    expect(newEquipmentBody({ ...draft, hoursMilesNa: false, batteryDateNa: false })).toMatchObject({
      current_hours_miles: 12.5,
      battery_date: "2026-01-01",
    });
    expect(newEquipmentBody({ ...draft, name: "   " })).toBeNull();
    expect(newEquipmentBody({ ...draft, businessId: "" })).toBeNull();
  });
});
