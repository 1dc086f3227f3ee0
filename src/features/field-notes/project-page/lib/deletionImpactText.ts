/** The sentences of the permanent-deletion dialog, from the service's impact answer. */
import type { ProjectDeletionImpact } from "@/records/projects";

function counted(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? "" : "s"}`;
}

/** "1 project item, 1 section, and 0 subcontractor assignments." */
export function deletedRecordsText(impact: ProjectDeletionImpact): string {
  return `${counted(impact.project_items, "project item")}, ${counted(impact.project_sections, "section")}, and ${counted(
    impact.subcontractor_assignments,
    "subcontractor assignment",
  )}.`;
}

export function preservedRecordsText(impact: ProjectDeletionImpact): string {
  const kept =
    impact.calendar_events_preserved +
    impact.equipment_reservations_preserved +
    impact.subcontractor_schedules_preserved +
    impact.subcontractor_payments_preserved;
  return ` the Customer/contact and shared records. ${kept} linked calendar, reservation, schedule, and payment record${
    kept === 1 ? " is" : "s are"
  } kept without this project link.`;
}
