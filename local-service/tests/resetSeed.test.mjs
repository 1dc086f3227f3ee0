// A reset builds some tables only when first used: whatever a request does first,
// the data it then sees must equal a store seeded all at once.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { createStore } from "../src/store/index.mjs";
import { BUSINESSES } from "../src/store/seed/businesses.mjs";
import { PROJECTS } from "../src/store/seed/projects.mjs";
import { CHAT_MESSAGES } from "../src/store/seed/chat.mjs";
import { ESTIMATES, FINANCE_EVENTS, PRODUCTS } from "../src/store/seed/finance.mjs";

function seededAt(instant, options) {
  const store = createStore(options);
  store.clock.set(Date.parse(instant), { frozen: true });
  store.reset();
  return store;
}

/**
 * Everything a request can read, every table filled, as text: file contents by
 * their size, and what is random on every seed (password salts, provider event
 * ids) left out.
 */
function contents(store) {
  const state = {
    tables: [...store.tables].map(([name, table]) => [name, table.nextId, table.rows]),
    collections: store.collections,
    users: store.users,
    customers: store.customers.rows,
  };
  const text = JSON.stringify(state, (key, value) => {
    if (key === "password_hash") return undefined;
    if (value instanceof Map || value instanceof Set) return [...value];
    // Replaced before JSON.stringify would turn a file into an array of its bytes.
    if (value && typeof value === "object" && Object.values(value).some((entry) => Buffer.isBuffer(entry))) {
      return Object.fromEntries(
        Object.entries(value).map(([name, entry]) => [name, Buffer.isBuffer(entry) ? `<${entry.length} bytes>` : entry]),
      );
    }
    return value;
  });
  return text.replace(/(g_|AAMkAD)[0-9a-f]{32}/g, "$1<random>");
}

// What requests may do before a table built on first use is read, each scenario on
// another clock: its steps in turn (the records a fill is built from changed before
// it runs, then writes and reads that set it off).
const renameBusiness = (store) => Object.assign(store.table(BUSINESSES).get(2), { name: "Renamed roofing" });
const deleteFirstProject = (store) =>
  store.table(PROJECTS).delete(store.table(PROJECTS).where((entry) => entry.customer_id === 1)[0].id);
const sendMessage = (store) => store.table(CHAT_MESSAGES).insert({ customer_id: 1, business_id: 2, body: "first" });
const priceProduct = (store) => Object.assign(store.table(PRODUCTS).get(1), { price_cents: 1 });
const removeEstimate = (store) => store.table(ESTIMATES).delete(1);
const readHistory = (store) => store.table(FINANCE_EVENTS).where((event) => event.business_id === 2);
/** @type {[instant: string, label: string, steps: ((store: import("../src/store/index.mjs").Store) => void)[]][]} */
const SCENARIOS = [
  ["2031-03-02T08:00:00.000Z", "nothing", []],
  [
    "2028-02-29T23:59:59.999Z",
    "a business renamed and a project deleted, then a message sent and a product priced",
    [renameBusiness, deleteFirstProject, sendMessage, priceProduct],
  ],
  ["2026-12-31T23:59:59.999Z", "an estimate removed, then the finance history read", [removeEstimate, readHistory]],
];

describe("stand-in: reset", () => {
  it("gives the same data as seeding every table at once, for any clock and first request", () => {
    for (const [instant, label, steps] of SCENARIOS) {
      const deferred = seededAt(instant);
      const immediate = seededAt(instant, { deferSeeding: false });
      for (const step of steps) {
        step(deferred);
        step(immediate);
      }
      assert.ok(contents(deferred) === contents(immediate), `${instant}: ${label}`);
    }
  });

  it("fills a table left over from before a reset without touching the new data", () => {
    const store = seededAt("2031-03-02T08:00:00.000Z");
    const earlier = store.table(CHAT_MESSAGES);
    store.reset();
    const fresh = seededAt("2031-03-02T08:00:00.000Z", { deferSeeding: false });
    assert.equal(earlier.size, fresh.table(CHAT_MESSAGES).size);
    assert.ok(contents(store) === contents(fresh));
  });
});
