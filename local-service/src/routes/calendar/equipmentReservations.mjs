// Equipment reservations of the customer's businesses, each with the number of
// other reservations of the same equipment it overlaps.
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { EQUIPMENT_RESERVATIONS } from "../../store/seed/calendar.mjs";
import { fieldError, t, validationFailure } from "../../validation.mjs";
import { CALENDAR_AREA } from "./events.mjs";

const RESERVATION = {
  business_id: t.integer({ required: true }),
  equipment_id: t.integer({ required: true, min: 1 }),
  project_id: t.integer({ nullable: true, default: null }),
  start_date: t.date({ required: true }),
  end_date: t.date({ required: true }),
  notes: t.string({ nullable: true, trim: true, max: 2000, default: null }),
};

function overlaps(a, b) {
  return a.id !== b.id && a.equipment_id === b.equipment_id && a.start_date <= b.end_date && b.start_date <= a.end_date;
}

/** The customer's reservations as the service answers them, conflicts counted. */
export function reservationsSeenBy(store, customer) {
  const own = store.table(EQUIPMENT_RESERVATIONS).where((reservation) => reservation.customer_id === customer.id);
  return own.map(({ customer_id: _customer, ...reservation }) => {
    const conflicts = own.filter((other) => overlaps(reservation, other)).length;
    return { ...reservation, has_conflict: conflicts > 0, conflict_count: conflicts };
  });
}

export const routes = [
  {
    method: "GET",
    path: "/calendar/equipment-reservations",
    ...CALENDAR_AREA,
    query: { start: t.date(), business_id: t.integer(), equipment_id: t.integer() },
    handler({ store, customer, queryInput: { start, business_id: businessId, equipment_id: equipmentId } }) {
      return reservationsSeenBy(store, customer).filter(
        (reservation) =>
          (start === undefined || reservation.end_date >= start) &&
          (businessId === undefined || reservation.business_id === businessId) &&
          (equipmentId === undefined || reservation.equipment_id === equipmentId),
      );
    },
  },
  {
    method: "POST",
    path: "/calendar/equipment-reservations",
    ...CALENDAR_AREA,
    body: RESERVATION,
    handler(context) {
      const { store, customer, input } = context;
      const business = store.table(BUSINESSES).get(input.business_id);
      const errors = [];
      if (!business || business.customer_id !== customer.id || business.deleted_at || business.is_personal) {
        errors.push(fieldError(["body", "business_id"], "value_error", "Value error, Choose one of your businesses"));
      }
      if (input.end_date < input.start_date) errors.push(fieldError(["body", "end_date"], "value_error", "Value error, End date must be on or after the start date"));
      if (errors.length > 0) throw validationFailure(errors);
      const record = store.table(EQUIPMENT_RESERVATIONS).insert({ customer_id: customer.id, project_name: null, ...input, notes: input.notes || null });
      recordHistory(context, { eventType: "create", objectType: "equipment", record, title: `Reservation ${record.start_date} – ${record.end_date}` });
      return created(reservationsSeenBy(store, customer).find((reservation) => reservation.id === record.id));
    },
  },
  {
    method: "DELETE",
    path: "/calendar/equipment-reservations/:id",
    ...CALENDAR_AREA,
    handler(context) {
      const { store, customer, params } = context;
      const record = store.table(EQUIPMENT_RESERVATIONS).get(params.id);
      if (!record || record.customer_id !== customer.id) throw new HttpError(404, "Reservation not found.");
      store.table(EQUIPMENT_RESERVATIONS).delete(record.id);
      recordHistory(context, { eventType: "delete", objectType: "equipment", record, title: `Reservation ${record.start_date} – ${record.end_date}` });
      return noContent();
    },
  },
];
