// @vitest-environment node
import { deletedRecordsText, preservedRecordsText } from "./deletionImpactText";

describe("deletion impact sentences", () => {
  const impact = {
    can_delete: true,
    blocked_reason: null,
    project_items: 1,
    project_sections: 1,
    subcontractor_assignments: 0,
    calendar_events_preserved: 0,
    equipment_reservations_preserved: 0,
    subcontractor_schedules_preserved: 0,
    subcontractor_payments_preserved: 0,
  };
  it.each([
    [
      {},
      "1 project item, 1 section, and 0 subcontractor assignments.",
      "0 linked calendar, reservation, schedule, and payment records are kept",
    ],
    [
      { project_items: 12, project_sections: 0, subcontractor_assignments: 1, calendar_events_preserved: 1 },
      "12 project items, 0 sections, and 1 subcontractor assignment.",
      "1 linked calendar, reservation, schedule, and payment record is kept",
    ],
    [
      { equipment_reservations_preserved: 2, subcontractor_schedules_preserved: 1, subcontractor_payments_preserved: 3 },
      "1 project item, 1 section, and 0 subcontractor assignments.",
      "6 linked calendar, reservation, schedule, and payment records are kept",
    ],
  ])("%j", (changes, deleted, preserved) => {
    expect(deletedRecordsText({ ...impact, ...changes })).toBe(deleted);
    expect(preservedRecordsText({ ...impact, ...changes })).toBe(
      ` the Customer/contact and shared records. ${preserved} without this project link.`,
    );
  });
});
