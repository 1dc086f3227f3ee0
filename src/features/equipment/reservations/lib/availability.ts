/** The availability label of a record's header, from its status and its loaded reservations. */
import { dateRangeStatus, formatCalendarDate, todayInTimeZone } from "@/lib/dates";

export type AvailabilityTone = "available" | "reserved" | "maintenance" | "out_of_service";

export interface Availability {
  label: string;
  tone: AvailabilityTone;
}

export interface ReservationSpan {
  start_date: string;
  end_date: string;
}

/**
 * "Reserved through" the end of the active reservation that ends last (the
 * first in loaded order among equal ends) for a monitored record; `today`
 * defaults to today in the default business zone.
 */
export function equipmentAvailability(
  equipment: { status: string },
  reservations: readonly ReservationSpan[],
  today: string = todayInTimeZone(),
): Availability {
  switch (equipment.status) {
    case "out_of_service":
      return { label: "Out of Service", tone: "out_of_service" };
    case "being_repaired":
      return { label: "Maintenance", tone: "maintenance" };
    case "in_service_monitor": {
      let last: ReservationSpan | null = null;
      for (const reservation of reservations) {
        if (dateRangeStatus(reservation.start_date, reservation.end_date, today) !== "active") continue;
        if (!last || reservation.end_date > last.end_date) last = reservation;
      }
      const label = last
        ? `Reserved through ${formatCalendarDate(last.end_date, { month: "short", day: "numeric" })}`
        : "Reserved";
      return { label, tone: "reserved" };
    }
    default:
      return { label: "Available", tone: "available" };
  }
}
