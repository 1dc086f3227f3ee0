import { equipmentAvailability } from "./availability";
import { editableStatusOf } from "./equipmentEnums";
import { formatReading } from "./equipmentDisplay";
import { fleetCounts } from "./fleetCounts";
import { numberValue, textValue, yearValue } from "./formValues";
import { OPEN_SECTIONS_KEY, readOpenSections, writeOpenSections } from "./openSections";
import { maintenanceDetails } from "./maintenanceText";

describe("formatReading", () => {
  it.each([
    [125, false, "125"],
    [125.46, false, "125.5"],
    [125.04, false, "125"],
    [0, false, "0"],
    [null, false, "N/A"],
    [125, true, "N/A"],
  ])("%s (n/a %s) shows %s", (value, notApplicable, shown) => {
    expect(formatReading(value, notApplicable)).toBe(shown);
  });
});

describe("form value rules", () => {
  it.each([
    ["  12.5 ", 12.5],
    ["", null],
    ["   ", null],
    ["abc", null],
    ["0", 0],
  ])("number %j reads %s", (text, value) => {
    expect(numberValue(text)).toBe(value);
  });
  it("trims texts to null and reads years", () => {
    expect([textValue("  a b "), textValue("   "), yearValue(""), yearValue("2020")]).toEqual(["a b", null, null, 2020]);
  });
});

describe("fleetCounts", () => {
  const record = (status: string, priority = "low", is_archived = false) => ({ status, priority, is_archived });
  it("counts the five cards and leaves out records flagged archived", () => {
    const list = [
      record("ready"),
      record("ready", "critical"),
      record("needs_attention"),
      record("in_service_monitor", "critical"),
      record("out_of_service"),
      record("being_repaired"),
      record("something_new"),
      record("ready", "critical", true),
      record("out_of_service", "low", true),
    ];
    expect(fleetCounts(list)).toEqual({ total: 7, ready: 2, needsAttention: 2, outOfService: 2, critical: 2 });
    expect(fleetCounts(list.filter((entry) => entry.is_archived))).toEqual({
      total: 0,
      ready: 0,
      needsAttention: 0,
      outOfService: 0,
      critical: 0,
    });
  });
});

describe("equipmentAvailability", () => {
  const today = "2026-12-13";
  const span = (start_date: string, end_date: string) => ({ start_date, end_date });
  it.each([
    ["out_of_service", [], "Out of Service", "out_of_service"],
    ["being_repaired", [span("2026-12-10", "2026-12-20")], "Maintenance", "maintenance"],
    ["ready", [span("2026-12-10", "2026-12-20")], "Available", "available"],
    ["needs_attention", [], "Available", "available"],
    [
      "in_service_monitor",
      [span("2026-12-10", "2026-12-15"), span("2026-12-13", "2026-12-24"), span("2026-12-20", "2026-12-31")],
      "Reserved through Dec 24",
      "reserved",
    ],
    ["in_service_monitor", [span("2026-12-14", "2026-12-30")], "Reserved", "reserved"],
    ["in_service_monitor", [span("2026-12-01", "2026-12-12")], "Reserved", "reserved"],
    ["in_service_monitor", [span("2026-12-13", "2026-12-13")], "Reserved through Dec 13", "reserved"],
    ["in_service_monitor", [], "Reserved", "reserved"],
  ] as const)("%s with %j reads %s", (status, reservations, label, tone) => {
    expect(equipmentAvailability({ status }, reservations, today)).toEqual({ label, tone });
  });
});

describe("editableStatusOf", () => {
  it.each([
    [{ status: "in_service_monitor", base_status: "out_of_service" }, "out_of_service"],
    [{ status: "in_service_monitor", base_status: null }, "needs_attention"],
    [{ status: "in_service_monitor" }, "needs_attention"],
    [{ status: "being_repaired", base_status: undefined }, "being_repaired"],
    [{ status: "ready", base_status: "in_service_monitor" }, "needs_attention"],
  ])("%j starts as %s", (record, status) => {
    expect(editableStatusOf(record)).toBe(status);
  });
});

describe("stored open sections", () => {
  beforeEach(() => localStorage.clear());
  it.each([
    ["missing", null, ["details", "inspection"]],
    ["unreadable", "{not json", ["details", "inspection"]],
    ["not a list", '{"details":true}', ["details", "inspection"]],
    ["a list of other things", "[1,2]", ["details", "inspection"]],
    ["a stored list", '["maintenance","parts"]', ["maintenance", "parts"]],
    ["an empty list", "[]", []],
  ])("%s entry gives %j", (_case, stored, sections) => {
    if (stored !== null) localStorage.setItem(OPEN_SECTIONS_KEY, stored);
    expect([...readOpenSections()]).toEqual(sections);
  });
  it("writes the whole set back", () => {
    writeOpenSections(new Set(["upcoming", "details"]));
    expect(localStorage.getItem(OPEN_SECTIONS_KEY)).toBe('["upcoming","details"]');
  });
});

describe("maintenanceDetails", () => {
  const record = { hours_miles: null, vendor: null, performed_by: null, cost: null };
  it.each([
    [{}, "No additional details"],
    [{ cost: 0 }, "$0.00"],
    [
      { hours_miles: 125.46, vendor: "Valley", performed_by: "Sam", cost: 19.5 },
      "125.5 hours / miles · Valley · Performed by Sam · $19.50",
    ],
    [{ hours_miles: 0, vendor: "" }, "0 hours / miles"],
  ])("%j reads %s", (fields, text) => {
    expect(maintenanceDetails({ ...record, ...fields })).toBe(text);
  });
});
