// How many chat notifications a reader keeps: the newest NOTIFICATIONS_PER_READER,
// the oldest dropped as new ones come. The poller asks every 15 seconds for what
// came after its cursor, and a first request answers only the last minutes; an
// older notification is needed only to open its conversation from a system
// notification, and a few hundred cover days of a busy General channel. Without
// a bound every General message stored one record per reader for good.
export const NOTIFICATIONS_PER_READER = 500;

// Each reader's notification ids, oldest first, per table: rebuilt with one pass
// over the table after a reset (a new table), kept in step as notifications come.
const idsByTable = new WeakMap();

function idsByReader(table) {
  let byReader = idsByTable.get(table);
  if (!byReader) {
    byReader = new Map();
    const rows = [...table.rows.values()].sort((a, b) => a.id - b.id);
    for (const row of rows) idsOf(byReader, row.user_id).push(row.id);
    idsByTable.set(table, byReader);
  }
  return byReader;
}

function idsOf(byReader, userId) {
  if (!byReader.has(userId)) byReader.set(userId, []);
  return byReader.get(userId);
}

/** Stores a reader's new notification and drops that reader's oldest beyond the bound. */
export function keepNotification(table, fields) {
  const byReader = idsByReader(table);
  const stored = table.insert(fields);
  const ids = idsOf(byReader, stored.user_id);
  ids.push(stored.id);
  if (ids.length > NOTIFICATIONS_PER_READER) {
    for (const id of ids.splice(0, ids.length - NOTIFICATIONS_PER_READER)) table.delete(id);
  }
  return stored;
}
