// A feature's records keyed by integer id, as a service database table would
// hold them. Ids are unique across customers, so an id of one customer's record
// never names another's; every record carries `customer_id` where it belongs to one.
export class Table {
  constructor() {
    this.rows = new Map();
    this.nextId = 1;
  }

  /** Adds a record; it keeps a given `id`, else gets the next free one. */
  insert(fields) {
    const id = fields.id ?? this.nextId;
    this.nextId = Math.max(this.nextId, id + 1);
    const row = { ...fields, id };
    this.rows.set(id, row);
    return row;
  }

  /** The record with this id (a number, or its decimal text from a path), or null. */
  get(id) {
    const key = typeof id === "string" && /^[0-9]+$/.test(id) ? Number(id) : id;
    return this.rows.get(key) ?? null;
  }

  all() {
    return [...this.rows.values()];
  }

  where(predicate) {
    return this.all().filter(predicate);
  }

  delete(id) {
    const row = this.get(id);
    if (row) this.rows.delete(row.id);
    return row;
  }

  get size() {
    return this.rows.size;
  }
}
