// The equipment register of the businesses a user works in: list (one business
// or all, archived records on request), create, detail with its logbooks, edit,
// quick update of the field values, archive, restore and permanent deletion of
// an archived record. Like the real service, some numbers are answered as JSON
// numbers and others as decimal text.
import { HttpError, created, noContent } from "../../http.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { EQUIPMENT_AREA, findEquipment } from "./equipmentAccess.mjs";
import { publicEntry } from "./equipmentLogbooks.mjs";
import equipmentSeed, {
  EDITABLE_STATUS_KEYS,
  EQUIPMENT,
  EQUIPMENT_INSPECTIONS,
  EQUIPMENT_LOGBOOKS,
  EQUIPMENT_MAINTENANCE,
  EQUIPMENT_PARTS,
  EQUIPMENT_REPAIRS,
  EQUIPMENT_TYPE_KEYS,
  EQUIPMENT_UPCOMING,
  PRIORITY_KEYS,
  newEquipment,
} from "../../store/seed/equipment.mjs";
import { growLogbooks } from "../../store/seed/equipmentLogbookEntries.mjs";
import { seedContext } from "../../store/seed/context.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";

const NOT_ARCHIVED = "Archive the equipment before deleting it permanently.";

const text = (max) => t.string({ nullable: true, trim: true, max });
const reading = () => t.number({ nullable: true, min: 0, max: 100_000_000 });
const optionalDate = () => t.date({ nullable: true });

/** The fields of the details editor (and of a create, with the quick-update fields below). */
const DETAILS = {
  business_id: t.integer({ required: true }),
  name: t.string({ required: true, trim: true, max: 255 }),
  equipment_type: t.enum(EQUIPMENT_TYPE_KEYS),
  year: t.integer({ nullable: true, min: 1900, max: 2100 }),
  make: text(255),
  model: text(255),
  serial_vin: text(255),
  fuel_type: text(255),
  primary_use: text(1000),
  purchase_date: optionalDate(),
  battery_date: optionalDate(),
  battery_date_na: t.boolean(),
  registration_due_date: optionalDate(),
  inspection_items: text(8000),
};

/** What the quick update form changes; the monitored status is the service's own and is never accepted. */
const QUICK_UPDATE = {
  current_hours_miles: reading(),
  hours_miles_na: t.boolean(),
  location: text(255),
  status: t.enum(EDITABLE_STATUS_KEYS),
  priority: t.enum(PRIORITY_KEYS),
  notes: text(4000),
};

const CREATE = { ...DETAILS, ...QUICK_UPDATE, is_archived: t.boolean() };

const LIST_QUERY = { business_id: t.integer(), include_archived: t.boolean() };

/** 422 unless the business is one the user works in. */
function checkBusiness(store, customer, user, businessId) {
  if (businessId === undefined || workedBusinessIds(store, customer, user).has(businessId)) return;
  throw unprocessable(["body", "business_id"], "Choose one of your businesses");
}

// Some records' numbers travel as decimal text (blank text for none), as the real service's may.
function asSent(record, value, digits) {
  if (record.id % 3 !== 0) return value;
  if (value === null) return "";
  return digits === undefined ? String(value) : value.toFixed(digits);
}

/** An equipment record as the service answers it. */
export function publicEquipment(record) {
  const { customer_id: _customer, created_at: _created, updated_at: _updated, ...fields } = record;
  return {
    ...fields,
    year: asSent(record, record.year),
    current_hours_miles: asSent(record, record.current_hours_miles, 2),
  };
}

function logbook(store, table, equipment) {
  return store
    .table(table)
    .where((entry) => entry.equipment_id === equipment.id)
    .map((entry) => publicEntry(store, table, entry, equipment));
}

function blankToNull(values) {
  const cleaned = { ...values };
  for (const [key, value] of Object.entries(cleaned)) if (value === "") cleaned[key] = null;
  return cleaned;
}

/** Applies the changes with a new `updated_at` and records the update; `summary` words it when the default does not fit. */
function touch(context, record, changes, summary) {
  const history = (changed) => ({ objectType: "equipment", summary: summary?.(changed) });
  updateRecord(context, record, { ...changes, updated_at: context.store.now().toISOString() }, history);
}

export const routes = [
  {
    method: "GET",
    path: "/equipment",
    ...EQUIPMENT_AREA,
    query: LIST_QUERY,
    handler({ store, customer, user, queryInput: { business_id: businessId, include_archived: includeArchived = false } }) {
      const worked = workedBusinessIds(store, customer, user);
      if (businessId !== undefined && !worked.has(businessId)) throw new HttpError(404, "Business not found.");
      return store
        .table(EQUIPMENT)
        .where(
          (record) =>
            record.customer_id === customer.id &&
            worked.has(record.business_id) &&
            (businessId === undefined || record.business_id === businessId) &&
            (includeArchived || record.archived_at === null),
        )
        .map(publicEquipment);
    },
  },
  {
    method: "POST",
    path: "/equipment",
    ...EQUIPMENT_AREA,
    body: CREATE,
    handler(context) {
      const { store, customer, user, input } = context;
      checkBusiness(store, customer, user, input.business_id);
      const now = store.now().toISOString();
      const { is_archived: archived = false, ...fields } = blankToNull(input);
      const record = createRecord(
        context,
        EQUIPMENT,
        newEquipment({
          customer_id: customer.id,
          ...fields,
          archived_at: archived ? now : null,
          is_archived: archived,
          created_at: now,
          updated_at: now,
        }),
        { objectType: "equipment" },
      );
      return created(publicEquipment(record));
    },
  },
  {
    method: "GET",
    path: "/equipment/:id",
    ...EQUIPMENT_AREA,
    handler(context) {
      const record = findEquipment(context);
      const { store } = context;
      return {
        equipment: publicEquipment(record),
        inspections: logbook(store, EQUIPMENT_INSPECTIONS, record),
        maintenance_records: logbook(store, EQUIPMENT_MAINTENANCE, record),
        upcoming_maintenance: logbook(store, EQUIPMENT_UPCOMING, record),
        repair_records: logbook(store, EQUIPMENT_REPAIRS, record),
        parts: logbook(store, EQUIPMENT_PARTS, record),
      };
    },
  },
  {
    method: "PATCH",
    path: "/equipment/:id",
    ...EQUIPMENT_AREA,
    body: DETAILS,
    partial: true,
    handler(context) {
      const { store, customer, user, input } = context;
      const record = findEquipment(context);
      checkBusiness(store, customer, user, input.business_id);
      touch(context, record, blankToNull(input));
      return publicEquipment(record);
    },
  },
  {
    method: "PATCH",
    path: "/equipment/:id/quick-update",
    ...EQUIPMENT_AREA,
    body: QUICK_UPDATE,
    partial: true,
    handler(context) {
      const { input } = context;
      const record = findEquipment(context);
      // A status the user chooses replaces the monitored one and what lay beneath it.
      const status = input.status === undefined ? {} : { status: input.status, base_status: null };
      touch(context, record, { ...blankToNull(input), ...status }, (changed) => `Equipment quick update: ${changed.name}`);
      return publicEquipment(record);
    },
  },
  {
    method: "DELETE",
    path: "/equipment/:id",
    ...EQUIPMENT_AREA,
    handler(context) {
      const { store } = context;
      const record = findEquipment(context);
      if (record.archived_at === null) {
        touch(
          context,
          record,
          { archived_at: store.now().toISOString(), is_archived: true },
          (changed) => `Equipment archived: ${changed.name}`,
        );
      }
      return noContent();
    },
  },
  {
    method: "POST",
    path: "/equipment/:id/restore",
    ...EQUIPMENT_AREA,
    handler(context) {
      const record = findEquipment(context);
      if (record.archived_at !== null) {
        touch(context, record, { archived_at: null, is_archived: false }, (changed) => `Equipment restored: ${changed.name}`);
      }
      return publicEquipment(record);
    },
  },
  {
    method: "DELETE",
    path: "/equipment/:id/permanent",
    ...EQUIPMENT_AREA,
    handler(context) {
      const { store } = context;
      const record = findEquipment(context);
      if (record.archived_at === null) throw new HttpError(409, NOT_ARCHIVED);
      for (const table of EQUIPMENT_LOGBOOKS) {
        for (const entry of store.table(table).where((row) => row.equipment_id === record.id))
          store.table(table).delete(entry.id);
      }
      deleteRecord(context, EQUIPMENT, record, { objectType: "equipment" });
      return noContent();
    },
  },
];

export const testRoutes = [
  // {count, customer_id?}: adds generated equipment to one customer's register, for the equipment benchmark.
  {
    method: "POST",
    path: "/equipment/grow",
    body: { count: t.integer({ required: true, min: 1, max: 100_000 }), customer_id: t.integer({ default: 1 }) },
    handler({ store, input }) {
      if (!store.customers.get(input.customer_id)) throw new HttpError(404, "No such customer.");
      equipmentSeed.grow(store, seedContext(store.now()), { count: input.count, customerId: input.customer_id });
      return { count: store.table(EQUIPMENT).where((record) => record.customer_id === input.customer_id).length };
    },
  },
  // {entries, upcoming, inspections, repairs, parts}: more logbook entries of one record, for the equipment benchmarks.
  {
    method: "POST",
    path: "/equipment/:id/logbooks/grow",
    body: {
      entries: t.integer({ default: 500, min: 0, max: 20_000 }),
      upcoming: t.integer({ default: 100, min: 0, max: 5_000 }),
      inspections: t.integer({ default: 0, min: 0, max: 20_000 }),
      repairs: t.integer({ default: 0, min: 0, max: 20_000 }),
      parts: t.integer({ default: 0, min: 0, max: 20_000 }),
    },
    handler({ store, params, input }) {
      const record = store.table(EQUIPMENT).get(params.id);
      if (!record) throw new HttpError(404, "Equipment not found.");
      growLogbooks(store, seedContext(store.now()), record, input);
      return { ...input };
    },
  },
];
