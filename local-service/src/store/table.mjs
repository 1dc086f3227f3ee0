// A feature's records keyed by integer id, as a service database table would
// hold them. Ids are unique across customers, so an id of one customer's record
// never names another's; every record carries `customer_id` where it belongs to one.
export class Table {
  #rows = new Map();
  #nextId = 1;
  // Set by fillOnFirstUse: run before the records are first read or written.
  #fillFirst = null;

  get rows() {
    this.#settle();
    return this.#rows;
  }

  get nextId() {
    this.#settle();
    return this.#nextId;
  }

  /** Runs `fill` before the records are first read or written (see fillOnFirstUse). */
  fillBeforeFirstUse(fill) {
    this.#fillFirst = fill;
  }

  #settle() {
    const fill = this.#fillFirst;
    this.#fillFirst = null;
    fill?.();
  }

  /** Adds a record; it keeps a given `id`, else gets the next free one. */
  insert(fields) {
    const id = fields.id ?? this.nextId;
    this.#nextId = Math.max(this.#nextId, id + 1);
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

/**
 * Makes `tables` run `fill` once, the first time any of them is read or written,
 * so that a reset need not build records no request asks for. Until then each
 * keeps what it held; `fill` must insert exactly what it would have inserted at once.
 */
export function fillOnFirstUse(tables, fill) {
  let pending = true;
  const run = () => {
    if (!pending) return;
    pending = false;
    fill();
  };
  for (const table of tables) table.fillBeforeFirstUse(run);
}
