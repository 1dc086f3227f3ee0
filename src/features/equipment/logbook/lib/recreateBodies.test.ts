// @vitest-environment node
import { recreateBody, type LogbookKind } from "./recreateBodies";

const stamp = { id: 9, equipment_id: 3, created_at: "2026-01-01T00:00:00Z", updated_at: "2026-01-02T00:00:00Z" };

describe("recreateBody", () => {
  it.each<[LogbookKind, object, object]>([
    [
      "maintenance",
      { ...stamp, service_date: "2026-01-01", hours_miles: 12.5, work_performed: "Oil", vendor: "V", cost: 0, notes: "n" },
      { service_date: "2026-01-01", hours_miles: 12.5, work_performed: "Oil", vendor: "V", cost: 0, notes: "n" },
    ],
    [
      "upcoming",
      { ...stamp, service_item: "Belts", due_in: -3, is_due: true, completed: false },
      { service_item: "Belts", completed: false },
    ],
    [
      "inspection",
      { ...stamp, inspection_date: "2026-01-01", status: "in_service_monitor", greased: true },
      { inspection_date: "2026-01-01", status: null, greased: true },
    ],
    [
      "inspection",
      { ...stamp, inspection_date: "2026-01-01", status: "ready" },
      { inspection_date: "2026-01-01", status: "ready" },
    ],
    [
      "repair",
      { ...stamp, repair_date: "2026-01-01", issue: "Flat", status: "in_service_monitor" },
      { repair_date: "2026-01-01", issue: "Flat", status: "in_service_monitor" },
    ],
    ["part", { ...stamp, part: "Fuse", due_in: 1 }, { part: "Fuse", due_in: 1 }],
  ])("%s drops what the service assigns", (kind, entry, body) => {
    expect(recreateBody(kind, entry)).toEqual(body);
  });
});
