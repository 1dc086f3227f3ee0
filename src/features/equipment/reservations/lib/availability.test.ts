// @vitest-environment node
import { equipmentAvailability } from "./availability";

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
