// The logbooks of one piece of equipment: monthly inspections, maintenance
// history (editable, with a check against changes made meanwhile), upcoming
// maintenance, repairs and parts. Entries are added and deleted; a re-create
// after a deletion may carry further fields of the deleted entry, which are
// ignored. The service computes the due state of upcoming items:
//
//   due_in  = due_at_hours_miles - the equipment's current reading, when both are numbers
//             and the reading applies (hours_miles_na false); null otherwise
//   is_due  = false for a completed item; otherwise true when the due date is today or
//             earlier (today in the default business zone, America/Denver), or when
//             due_in is 0 or less
import { HttpError, created, noContent } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { DEFAULT_ZONE, dateInZone } from "../../shared/dates.mjs";
import { dueState } from "../../shared/equipmentSchedule.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import {
  EQUIPMENT,
  EQUIPMENT_INSPECTIONS,
  EQUIPMENT_MAINTENANCE,
  EQUIPMENT_PARTS,
  EQUIPMENT_REPAIRS,
  EQUIPMENT_UPCOMING,
  PRIORITY_KEYS,
  STATUS_KEYS,
} from "../../store/seed/equipment.mjs";
import { t } from "../../validation.mjs";
import { EQUIPMENT_AREA, findEquipment } from "./equipmentAccess.mjs";

const CHANGED_MEANWHILE = "This maintenance record was changed by someone else. Reload it and try again.";

const text = (max) => t.string({ nullable: true, trim: true, max, default: null });
const amount = () => t.number({ nullable: true, min: 0, max: 100_000_000, default: null });

const INSPECTION = {
  inspection_date: t.date({ required: true }),
  location: text(255),
  hours_miles: amount(),
  status: t.enum(STATUS_KEYS, { nullable: true, default: null }),
  greased: t.boolean({ default: false }),
  fluids_ok: t.boolean({ default: false }),
  wear_items: text(4000),
  safety_items: text(4000),
  repairs_needed: text(4000),
  priority: t.enum(PRIORITY_KEYS, { default: "low" }),
  notes: text(4000),
};

const MAINTENANCE = {
  service_date: t.date({ required: true }),
  hours_miles: amount(),
  work_performed: t.string({ required: true, trim: true, max: 2000 }),
  parts_used: text(2000),
  vendor: text(255),
  cost: amount(),
  performed_by: text(255),
  notes: text(4000),
};

const UPCOMING = {
  service_item: t.string({ required: true, trim: true, max: 500 }),
  due_at_hours_miles: amount(),
  due_date: t.date({ nullable: true, default: null }),
  current_hours_miles: amount(),
  priority: t.enum(PRIORITY_KEYS, { default: "medium" }),
  completed: t.boolean({ default: false }),
  notes: text(4000),
};

const REPAIR = {
  repair_date: t.date({ required: true }),
  issue: t.string({ required: true, trim: true, max: 2000 }),
  resolution: text(4000),
  parts: text(2000),
  cost: amount(),
  notes: text(4000),
};

const PART = {
  part: t.string({ required: true, trim: true, max: 255 }),
  part_number: text(255),
  vendor: text(255),
  source_url: text(2000),
  last_cost: amount(),
  quantity_on_hand: t.quantity({ nullable: true, default: null }),
  reorder: t.boolean({ default: false }),
  notes: text(4000),
};

/** Today's calendar date where the equipment's dates are read. */
function today(store) {
  return dateInZone(store.now(), DEFAULT_ZONE);
}

/** A logbook entry as the service answers it (upcoming items with their due state). */
export function publicEntry(store, table, entry, equipment) {
  const { customer_id: _customer, ...fields } = entry;
  return table === EQUIPMENT_UPCOMING ? { ...fields, ...dueState(entry, equipment, today(store)) } : fields;
}

// [path segment, table, body schema, history title]
const LOGBOOKS = [
  ["inspections", EQUIPMENT_INSPECTIONS, INSPECTION, (entry) => `Inspection ${entry.inspection_date}`],
  ["maintenance", EQUIPMENT_MAINTENANCE, MAINTENANCE, (entry) => `Maintenance: ${entry.work_performed}`],
  ["upcoming", EQUIPMENT_UPCOMING, UPCOMING, (entry) => `Upcoming maintenance: ${entry.service_item}`],
  ["repairs", EQUIPMENT_REPAIRS, REPAIR, (entry) => `Repair: ${entry.issue}`],
  ["parts", EQUIPMENT_PARTS, PART, (entry) => `Part: ${entry.part}`],
];

/** The customer's logbook entry of the path, with its equipment; 404 otherwise. */
function findEntry(context, table) {
  const { store, customer, user } = context;
  const entry = store.table(table).get(context.params.id);
  const equipment = entry && store.table(EQUIPMENT).get(entry.equipment_id);
  // An entry of equipment the user may not see reads as missing, as one of another customer does.
  if (
    !entry ||
    entry.customer_id !== customer.id ||
    !equipment ||
    !workedBusinessIds(store, customer, user).has(equipment.business_id)
  ) {
    throw new HttpError(404, "Record not found.");
  }
  return { entry, equipment };
}

function addRoute([segment, table, schema, title]) {
  return {
    method: "POST",
    path: `/equipment/:id/${segment}`,
    ...EQUIPMENT_AREA,
    body: schema,
    handler(context) {
      const { store, customer, input } = context;
      const equipment = findEquipment(context);
      const now = store.now().toISOString();
      const entry = store
        .table(table)
        .insert({ customer_id: customer.id, equipment_id: equipment.id, ...input, created_at: now, updated_at: now });
      recordHistory(context, {
        eventType: "create",
        objectType: "equipment",
        record: { ...entry, business_id: equipment.business_id },
        title: title(entry),
      });
      return created(publicEntry(store, table, entry, equipment));
    },
  };
}

function deleteRoute([segment, table, , title]) {
  return {
    method: "DELETE",
    path: `/equipment/records/${segment}/:id`,
    ...EQUIPMENT_AREA,
    handler(context) {
      const { entry, equipment } = findEntry(context, table);
      context.store.table(table).delete(entry.id);
      recordHistory(context, {
        eventType: "delete",
        objectType: "equipment",
        record: { ...entry, business_id: equipment.business_id },
        title: title(entry),
      });
      return noContent();
    },
  };
}

export const routes = [
  ...LOGBOOKS.map(addRoute),
  ...LOGBOOKS.map(deleteRoute),
  {
    method: "PATCH",
    path: "/equipment/records/maintenance/:id",
    ...EQUIPMENT_AREA,
    body: { ...MAINTENANCE, expected_updated_at: t.string({ nullable: true }) },
    partial: true,
    handler(context) {
      const { store, input } = context;
      const { entry, equipment } = findEntry(context, EQUIPMENT_MAINTENANCE);
      const { expected_updated_at: expected, ...changes } = input;
      if (expected !== undefined && expected !== null && expected !== entry.updated_at)
        throw new HttpError(409, CHANGED_MEANWHILE);
      Object.assign(entry, changes, { updated_at: store.now().toISOString() });
      recordHistory(context, {
        eventType: "update",
        objectType: "equipment",
        record: { ...entry, business_id: equipment.business_id },
        title: `Maintenance: ${entry.work_performed}`,
      });
      return publicEntry(store, EQUIPMENT_MAINTENANCE, entry, equipment);
    },
  },
];
