// Equipment reservations: a piece of equipment booked over a span of business
// dates, optionally for a project of its business. The calendar, the dashboard
// and the equipment page read them; each answer counts the other reservations
// of the same equipment whose spans share at least one day with it.
import { HttpError, created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord } from "../../records.mjs";
import { EQUIPMENT } from "../../store/seed/equipment.mjs";
import { EQUIPMENT_RESERVATIONS } from "../../store/seed/calendar.mjs";
import { reservationsSeenBy } from "../../shared/equipmentSchedule.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, validationFailure, valueError } from "../../validation.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { maySeeProject } from "../../shared/projectAccess.mjs";

export const RESERVATION_REFUSED = "Your Owner has not granted access to equipment reservations.";
const NOT_FOUND = "Reservation not found.";
// A reservation's history goes to the equipment timeline, named by its span.
const reservationHistory = (record) => ({
  objectType: "equipment",
  title: `Reservation ${record.start_date} – ${record.end_date}`,
});

const RESERVATION = {
  business_id: t.integer({ required: true }),
  equipment_id: t.integer({ required: true, min: 1 }),
  project_id: t.integer({ nullable: true, default: null }),
  start_date: t.date({ required: true }),
  end_date: t.date({ required: true }),
  notes: t.string({ nullable: true, trim: true, max: 4000, default: null }),
};

/** The calendar's or the equipment register's area opens reservations. */
const RESERVATION_AREA = { role: "employee", area: ["equipment", "calendar"], refusal: RESERVATION_REFUSED };

/** The 422 problems of a new reservation: a business of the user, its own active equipment and a project the user may see, a span in order. */
export function reservationProblems(store, customer, user, input) {
  const errors = [];
  const at = (field, message) => errors.push(valueError(["body", field], message));
  if (!workedBusinessIds(store, customer, user).has(input.business_id)) at("business_id", "Choose one of your businesses");
  const equipment = store.table(EQUIPMENT).get(input.equipment_id);
  if (!equipment || equipment.customer_id !== customer.id || equipment.business_id !== input.business_id) {
    at("equipment_id", "Choose equipment of this business");
  } else if (equipment.archived_at) {
    at("equipment_id", "Archived equipment cannot be reserved");
  }
  if (input.project_id !== null) {
    const project = store.table(PROJECTS).get(input.project_id);
    if (
      !project ||
      !maySeeProject(store, customer, user, project) ||
      project.business_id !== input.business_id ||
      project.archived_at
    ) {
      at("project_id", "Choose an active project of this business");
    }
  }
  if (input.end_date < input.start_date) at("end_date", "End date must be on or after the start date");
  return errors;
}

export const routes = [
  {
    method: "GET",
    path: "/calendar/equipment-reservations",
    ...RESERVATION_AREA,
    query: { start: t.date(), business_id: t.integer(), equipment_id: t.integer() },
    handler({ store, customer, user, queryInput: { start, business_id: businessId, equipment_id: equipmentId } }) {
      const worked = workedBusinessIds(store, customer, user);
      return reservationsSeenBy(store, customer).filter(
        (reservation) =>
          worked.has(reservation.business_id) &&
          (start === undefined || reservation.end_date >= start) &&
          (businessId === undefined || reservation.business_id === businessId) &&
          (equipmentId === undefined || reservation.equipment_id === equipmentId),
      );
    },
  },
  {
    method: "POST",
    path: "/calendar/equipment-reservations",
    ...RESERVATION_AREA,
    body: RESERVATION,
    handler(context) {
      const { store, customer, user, input } = context;
      const errors = reservationProblems(store, customer, user, input);
      if (errors.length > 0) throw validationFailure(errors);
      const project = input.project_id === null ? null : store.table(PROJECTS).get(input.project_id);
      const record = createRecord(
        context,
        EQUIPMENT_RESERVATIONS,
        { customer_id: customer.id, ...input, project_name: project?.name ?? null, notes: input.notes || null },
        reservationHistory,
      );
      return created(reservationsSeenBy(store, customer).find((reservation) => reservation.id === record.id));
    },
  },
  {
    method: "DELETE",
    path: "/calendar/equipment-reservations/:id",
    ...RESERVATION_AREA,
    handler(context) {
      const { store, customer, user, params } = context;
      const record = store.table(EQUIPMENT_RESERVATIONS).get(params.id);
      if (!record || record.customer_id !== customer.id || !workedBusinessIds(store, customer, user).has(record.business_id))
        throw new HttpError(404, NOT_FOUND);
      deleteRecord(context, EQUIPMENT_RESERVATIONS, record, reservationHistory);
      return noContent();
    },
  },
];

/** The `index`th reservation a growth control adds for `equipment`: every third without a project, every fourth with a note. */
function grownReservation(equipment, index, startDate, endDate) {
  return {
    customer_id: equipment.customer_id,
    business_id: equipment.business_id,
    equipment_id: equipment.id,
    project_id: null,
    project_name: index % 3 === 0 ? null : `Grown project ${index + 1}`,
    start_date: startDate,
    end_date: endDate,
    notes: index % 4 === 0 ? `Crew note ${index + 1}` : null,
  };
}

export const testRoutes = [
  // {count, customer_id?}: adds reservations spread over the customer's active equipment, starting
  // between yesterday and twelve days ahead, a third of them holding today, for the dashboard benchmark.
  {
    method: "POST",
    path: "/calendar/equipment-reservations/grow",
    body: { count: t.integer({ required: true, min: 1, max: 5000 }), customer_id: t.integer({ default: 1, min: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "Customer not found.");
      const fleet = store
        .table(EQUIPMENT)
        .where((equipment) => equipment.customer_id === input.customer_id && !equipment.archived_at);
      if (fleet.length === 0) throw new HttpError(404, "The customer has no active equipment.");
      const context = seedContext(store.now());
      const table = store.table(EQUIPMENT_RESERVATIONS);
      for (let index = 0; index < input.count; index += 1) {
        const start = index % 3 === 0 ? -(index % 2) : 1 + (index % 12);
        table.insert(
          grownReservation(fleet[index % fleet.length], index, context.date(start), context.date(start + 1 + (index % 3))),
        );
      }
      return { count: table.where((reservation) => reservation.customer_id === input.customer_id).length };
    },
  },
  // {count}: adds reservations of one equipment for the equipment benchmark, every fifth overlapping the one before.
  {
    method: "POST",
    path: "/equipment/:id/reservations/grow",
    body: { count: t.integer({ required: true, min: 1, max: 5000 }) },
    handler({ store, params, input }) {
      const equipment = store.table(EQUIPMENT).get(params.id);
      if (!equipment) throw new HttpError(404, "Equipment not found.");
      const context = seedContext(store.now());
      const table = store.table(EQUIPMENT_RESERVATIONS);
      for (let index = 0; index < input.count; index += 1) {
        const start = index * 2 - (index % 5 === 4 ? 1 : 0);
        table.insert(grownReservation(equipment, index, context.date(start), context.date(start + 1)));
      }
      return { count: table.where((reservation) => reservation.equipment_id === equipment.id).length };
    },
  },
];
