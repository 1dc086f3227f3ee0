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

/**
 * Makes `tables` run `fill` once, the first time any of them is read or written,
 * so that a reset need not build records no request asks for. Until then each
 * keeps what it held; `fill` must insert exactly what it would have inserted at once.
 */
export function fillOnFirstUse(tables, fill) {
  const held = tables.map((table) => ({ rows: table.rows, nextId: table.nextId }));
  let pending = true;
  const run = () => {
    if (!pending) return;
    pending = false;
    tables.forEach((table, index) => {
      delete table.rows;
      delete table.nextId;
      Object.assign(table, held[index]);
    });
    fill();
  };
  for (const table of tables) {
    for (const key of ["rows", "nextId"]) {
      Object.defineProperty(table, key, {
        configurable: true,
        enumerable: true,
        get() {
          run();
          return table[key];
        },
        set(value) {
          run();
          table[key] = value;
        },
      });
    }
  }
}
