/** What a reservation's card, delete dialog and reserve form say, and the body a new reservation sends. */
import { dateRangeStatus } from "@/lib/dates";
import type { EquipmentReservation, EquipmentReservationInput } from "@/records/calendar";
import type { Project } from "@/records/projects";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";

type Named = Pick<EquipmentReservation, "project_name">;
type Span = Pick<EquipmentReservation, "start_date" | "end_date">;

export const DATE_ORDER_ERROR = "End date must be on or after the start date.";

const projectName = (reservation: Named) => (reservation.project_name ? reservation.project_name : null);

/** "Active" while today lies in the span; anything else the service answers reads "Upcoming". */
export function reservationStatus(reservation: Span, today: string): "Active" | "Upcoming" {
  return dateRangeStatus(reservation.start_date, reservation.end_date, today) === "active" ? "Active" : "Upcoming";
}

export function reservationTitle(reservation: Named): string {
  return projectName(reservation) ?? "Reservation";
}

export function deleteReservationLabel(reservation: Named): string {
  return `Delete reservation for ${projectName(reservation) ?? "general use"}`;
}

export function reservedSpanText(reservation: Span): string {
  return `Reserved ${formatBusinessDate(reservation.start_date)} – ${formatBusinessDate(reservation.end_date)}`;
}

export function conflictText(reservation: Pick<EquipmentReservation, "has_conflict" | "conflict_count">): string | null {
  return reservation.has_conflict ? `Reservation conflict (${reservation.conflict_count})` : null;
}

export function deleteReservationText(reservation: Named & Span): string {
  const which = projectName(reservation) ? `The ${projectName(reservation)} reservation` : "This reservation";
  const span = `${formatBusinessDate(reservation.start_date)} through ${formatBusinessDate(reservation.end_date)}`;
  return `${which} from ${span} will be permanently deleted. The equipment record will remain.`;
}

/** The date error while the end date's text sorts before the start date's. */
export function reservationDateError(start: string, end: string): string | null {
  return end < start ? DATE_ORDER_ERROR : null;
}

/** The projects the reserve dialog offers: unarchived ones of the equipment's business, in the answer's order. */
export function reservableProjects<P extends Pick<Project, "business_id" | "archived_at">>(
  projects: readonly P[],
  businessId: number,
): P[] {
  return projects.filter((project) => project.business_id === businessId && project.archived_at === null);
}

export interface ReserveValues {
  projectId: string;
  startDate: string;
  endDate: string;
  notes: string;
}

export function reservationBody(
  equipment: { id: number; business_id: number },
  values: ReserveValues,
): EquipmentReservationInput {
  const notes = values.notes.trim();
  return {
    business_id: equipment.business_id,
    equipment_id: equipment.id,
    project_id: values.projectId === "" ? null : Number(values.projectId),
    start_date: values.startDate,
    end_date: values.endDate,
    notes: notes === "" ? null : notes,
  };
}
