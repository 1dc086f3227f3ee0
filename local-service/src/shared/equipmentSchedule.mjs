// What the equipment pages and the calendar both read of the equipment:
// reservations with the conflicts among them, and the due state of an upcoming
// service item.
import { EQUIPMENT_RESERVATIONS } from "../store/seed/calendar.mjs";

/** Two reservations of one equipment share a day: spans are whole days, ends included. */
export function overlaps(a, b) {
  return a.id !== b.id && a.equipment_id === b.equipment_id && a.start_date <= b.end_date && b.start_date <= a.end_date;
}

/** Every reservation with `has_conflict` and `conflict_count` from the others of the list. */
export function withConflicts(reservations) {
  return reservations.map((reservation) => {
    const conflicts = reservations.filter((other) => overlaps(reservation, other)).length;
    return { ...reservation, has_conflict: conflicts > 0, conflict_count: conflicts };
  });
}

/** The customer's reservations as the service answers them, conflicts counted, by start date then id. */
export function reservationsSeenBy(store, customer) {
  const own = store
    .table(EQUIPMENT_RESERVATIONS)
    .where((reservation) => reservation.customer_id === customer.id)
    .map(({ customer_id: _customer, ...reservation }) => reservation)
    .sort((a, b) => a.start_date.localeCompare(b.start_date) || a.end_date.localeCompare(b.end_date) || a.id - b.id);
  return withConflicts(own);
}

/** The service's due state of an upcoming item for its equipment. */
export function dueState(item, equipment, todayDate) {
  const reading = equipment.hours_miles_na ? null : equipment.current_hours_miles;
  const dueIn =
    typeof item.due_at_hours_miles === "number" && typeof reading === "number" ? item.due_at_hours_miles - reading : null;
  const isDue = !item.completed && ((item.due_date !== null && item.due_date <= todayDate) || (dueIn !== null && dueIn <= 0));
  return { due_in: dueIn === null ? null : Math.round(dueIn * 100) / 100, is_due: isDue };
}
