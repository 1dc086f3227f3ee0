// The finance records of every business that is not a personal workspace:
// named suppliers with about 300 products (some entered by hand, specification
// keys in mixed case), estimates and invoices (financeDocuments.mjs, financeInvoices.mjs), a history holding every known event kind and one kind
// the interface does not know, and a few saved small-print messages.
import { BUSINESSES } from "./businesses.mjs";
import { overridesOf, setOverrides } from "../../userPermissions.mjs";
import { seedFinanceDocuments } from "./financeDocuments.mjs";
import { financeEventWriter, seedInvoices } from "./financeInvoices.mjs";
import { ESTIMATES, FINANCE_EVENTS, INVOICES, PRODUCTS, SAVED_MESSAGES, SUPPLIERS } from "./financeTables.mjs";

// The table names stay importable from here, where the routes look for them.
export * from "./financeTables.mjs";

export const FINANCE_READER_EMAIL = "eli.employee@velmora.test";

const SUPPLIER_NAMES = [
  ["Summit Lumber Yard", "SLY"],
  ["Canyon Building Supply", "CBS"],
  ["Ridge Hardware", "RH"],
  ["Mesa Electric Wholesale", "MEW"],
];

/** @type {[description: string, unit: string, key: string, cents: number][]} */
const MATERIALS = [
  ["2x4 stud 8 ft SPF", "each", "2X4-8-SPF", 389],
  ["2x6 stud 8 ft SPF", "each", "2x6-8-spf", 612],
  ["1/2 in drywall 4x8", "sheet", "GWB-12-4X8", 1498],
  ["OSB 7/16 in 4x8", "sheet", "osb-716-4x8", 1725],
  ["Deck screw 3 in 5 lb", "box", "SCREW-DECK-3", 3199],
  ["Romex 12/2 250 ft", "roll", "NM-12-2-250", 12950],
  ["PVC pipe 2 in 10 ft", "each", "PVC-2-10", 1149],
  ["Concrete mix 80 lb", "bag", "CONC-80", 698],
  ["Roofing shingles bundle", "bundle", "SHINGLE-ARCH", 4199],
  ["Exterior paint 1 gal", "gallon", "PAINT-EXT-1", 4599],
];

// A fixed-seed generator: the same data on every start.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

function seedSuppliers(store, context, business, supplierCount, productsPerSupplier) {
  const random = generator(business.id * 7919);
  for (const [index, [name, abbreviation]] of SUPPLIER_NAMES.slice(0, supplierCount).entries()) {
    const supplier = store
      .table(SUPPLIERS)
      .insert({ customer_id: business.customer_id, business_id: business.id, name, abbreviation });
    for (let number = 0; number < productsPerSupplier; number += 1) {
      const [description, unit, key, cents] = MATERIALS[number % MATERIALS.length];
      const batch = Math.floor(number / MATERIALS.length);
      store.table(PRODUCTS).insert({
        customer_id: business.customer_id,
        business_id: business.id,
        supplier_id: supplier.id,
        sku: `${abbreviation}-${String(1000 + number)}`,
        description: batch ? `${description} lot ${batch}` : description,
        unit,
        equivalence_key: number % 13 === 12 ? null : batch ? `${key}-L${batch}` : key,
        price_cents: cents + Math.floor(random() * 200) + index * 7,
        manual: number % 17 === 5,
        updated_at: context.at(-Math.floor(random() * 60)),
      });
    }
  }
}

function seedHistory(store, context, business, { approved, invoice }) {
  const event = financeEventWriter(store, context, business);
  event("estimate_created", -30, { estimate_id: approved.id, detail: { title: "Kitchen remodel" } });
  event("estimate_approved", -28, { estimate_id: approved.id, detail: { approved_by: "Rosa Martinez" } });
  event("invoice_issued", -27, {
    estimate_id: invoice.estimate_id,
    invoice_id: invoice.id,
    detail: { amount_cents: invoice.amount_cents, kind: invoice.kind },
  });
  event("payment_recorded", -20, {
    invoice_id: invoice.id,
    detail: { amount_cents: 125000, paid_on: context.date(-20), method: "bank_transfer", reference: "ACH 4471" },
  });
  const recorded = event("payment_recorded", -15, {
    invoice_id: invoice.id,
    detail: { amount_cents: 5000, paid_on: context.date(-15), method: "check", reference: "" },
  });
  event("payment_reversed", -14, {
    invoice_id: invoice.id,
    detail: { amount_cents: -5000, payment_event_id: recorded.id, reason: "Check returned" },
  });
  // A kind this interface does not know yet; its detail holds markup that must stay text.
  event("ledger_export", -2, { detail: { note: "<img src=x onerror=alert(1)>", rows: 12 } });
}

function seedMessages(store, business) {
  const messages = [
    ["Net 30", "Payment is due within 30 days of the invoice date."],
    ["Deposit terms", "A 30% deposit is due before work begins. The balance is due on completion."],
    ["Price validity", "Prices are valid for 30 days. Materials are subject to availability."],
  ];
  for (const [title, body] of messages)
    store.table(SAVED_MESSAGES).insert({ customer_id: business.customer_id, business_id: business.id, title, body });
}

export default {
  name: "finance",
  seed(store, context) {
    // The businesses as they are now (a request may rename one before the records are built on first use).
    const businesses = store
      .table(BUSINESSES)
      .where((entry) => !entry.is_personal)
      .map(({ id, customer_id, name }) => ({ id, customer_id, name }));
    store.seedOnFirstUse([ESTIMATES, INVOICES, SUPPLIERS, PRODUCTS, FINANCE_EVENTS, SAVED_MESSAGES], (seeded) => {
      for (const business of businesses) {
        seedSuppliers(seeded, context, business, business.id % 2 ? 3 : 4, business.id % 2 ? 100 : 75);
        const documents = seedFinanceDocuments(seeded, context, business);
        seedHistory(seeded, context, business, documents);
        seedInvoices(seeded, context, business, documents);
        seedMessages(seeded, business);
      }
    });
    // A member who reads finance without the admin role; the other employee has no finance area.
    const reader = store.usersOf(1).find((user) => user.email === FINANCE_READER_EMAIL);
    if (reader) setOverrides(store, reader, { ...overridesOf(store, reader), finance: true });
  },
  grow(store, context, { count, customerId }) {
    const business = store.table(BUSINESSES).where((entry) => entry.customer_id === customerId && !entry.is_personal)[0];
    if (!business) return;
    const supplier = store.table(SUPPLIERS).where((entry) => entry.business_id === business.id)[0];
    // As many history events, every known kind and an unknown one in turn.
    const kinds = [
      ["invoice_issued", { amount_cents: 125000, kind: "progress" }],
      ["payment_recorded", { amount_cents: 50000, paid_on: context.date(-3), method: "check", reference: "1042" }],
      ["payment_reversed", { amount_cents: -50000, payment_event_id: 1, reason: "Returned" }],
      ["estimate_updated", { title: "Kitchen remodel", version: 2 }],
    ];
    for (let number = 0; number < count; number += 1) {
      const [kind, detail] = kinds[number % kinds.length];
      store.table(FINANCE_EVENTS).insert({
        customer_id: customerId,
        business_id: business.id,
        kind,
        actor_id: "usr_demo_admin",
        estimate_id: null,
        invoice_id: null,
        detail,
        created_at: context.at(-number / 24),
      });
    }
    for (let number = 0; number < count; number += 1) {
      const [description, unit, key, cents] = MATERIALS[number % MATERIALS.length];
      store.table(PRODUCTS).insert({
        customer_id: customerId,
        business_id: business.id,
        supplier_id: supplier.id,
        sku: `GROW-${number}`,
        description: `${description} #${number}`,
        unit,
        equivalence_key: key,
        price_cents: cents,
        manual: false,
        updated_at: context.at(-1),
      });
    }
  },
};
