// Writing a tracked record and its history in one step: each helper changes the
// table and leaves the one timeline event of the change (history.mjs), so a
// route can neither forget the event nor record it twice.
//
//   const contact = createRecord(context, CONTACTS, { customer_id, ...values }, { objectType: "contact" });
//   updateRecord(context, contact, { archived_at: null }, { objectType: "contact", summary: `Contact restored: ${contact.name}` });
//   deleteRecord(context, CONTACTS, contact, { objectType: "contact" });
//
// `history` holds recordHistory's options besides the event type and the
// record (objectType, title, summary, category, …); a function of the record
// gives them from the record as written (after the change; before a deletion).
import { recordHistory } from "./history.mjs";

const optionsFor = (history, record) => (typeof history === "function" ? history(record) : history);

/** Inserts `fields` into the table and records the creation; returns the stored record. */
export function createRecord(context, table, fields, history) {
  const record = context.store.table(table).insert(fields);
  recordHistory(context, { ...optionsFor(history, record), eventType: "create", record });
  return record;
}

/** Applies `changes` to the stored record and records the update; returns the record. */
export function updateRecord(context, record, changes, history) {
  Object.assign(record, changes);
  recordHistory(context, { ...optionsFor(history, record), eventType: "update", record });
  return record;
}

/** Removes the record from the table and records the deletion; returns the removed record. */
export function deleteRecord(context, table, record, history) {
  context.store.table(table).delete(record.id);
  recordHistory(context, { ...optionsFor(history, record), eventType: "delete", record });
  return record;
}
