// About twenty invoices of a seeded business against its approved work, with the
// finance events the service would have written: deposits, progress and final
// invoices, a change-order invoice; invoices paid off, partly paid and unpaid; a
// payment reversed after its check bounced; two payments recorded at the same
// instant. One approved estimate is left without invoices.
import { calculateEstimate, priceBook } from "../../shared/estimateMath.mjs";
import { draftLine, estimateDraft } from "./financeDocuments.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { ESTIMATES, FINANCE_EVENTS, INVOICES, PRODUCTS, SUPPLIERS } from "./financeTables.mjs";

// Each job: its title, customer and lines, and its invoices: kind, share of the approved
// total in percent ("rest" for the remainder), and payments as [percent of the invoice or
// "rest", method, reference, paid days ago, and "reverse" or "same instant"].
// Made on use, fresh for each business.
/**
 * @typedef {[percent: number | "rest", method: string, reference: string, paidDays: number, note?: string]} SeededPayment
 * @typedef {[kind: string, share: number | "rest", payments: SeededPayment[]]} SeededInvoice
 * @typedef {{ title: string, customer: string, lines: object[], invoices: SeededInvoice[] }} SeededJob
 */
/** @returns {SeededJob[]} */
const jobs = () => [
  {
    title: "Siding replacement",
    customer: "Hollis Grant",
    lines: [
      draftLine("material", "OSB sheathing", "30", { unit: "sheet", equivalence_key: "OSB-716-4X8" }),
      draftLine("labor", "Siding crew", "48", { unit_price: "58" }),
    ],
    invoices: [
      ["deposit", 30, [[100, "check", "2231", -40]]],
      ["progress", 40, [[50, "bank_transfer", "ACH 5520", -25]]],
      ["final", "rest", []],
    ],
  },
  {
    title: "Window retrofit",
    customer: "Marcus Bell",
    lines: [
      draftLine("material", "Exterior paint", "4", { unit: "gallon", equivalence_key: "PAINT-EXT-1" }),
      draftLine("labor", "Window installers", "30", { unit_price: "64" }),
    ],
    invoices: [
      ["deposit", 25, [[100, "cash", "Receipt 18", -38]]],
      [
        "progress",
        50,
        [
          [60, "check", "3107", -20],
          ["rest", "check", "3108", -20, "same instant"],
        ],
      ],
      ["final", "rest", [[30, "bank_transfer", "ACH 6003", -4]]],
    ],
  },
  {
    title: "Garage conversion",
    customer: "Priya Natarajan",
    lines: [
      draftLine("material", "2x4 studs", "60", { equivalence_key: "2X4-8-SPF" }),
      draftLine("material", "Drywall", "24", { unit: "sheet", equivalence_key: "GWB-12-4X8" }),
      draftLine("labor", "General crew", "70", { unit_price: "60" }),
    ],
    invoices: [
      ["deposit", 20, [[50, "check", "1188", -18]]],
      ["progress", 30, []],
    ],
  },
  {
    title: "Attic insulation",
    customer: "Dale Whitaker",
    lines: [draftLine("labor", "Insulation crew", "16", { unit_price: "55" })],
    invoices: [
      ["deposit", 50, [[100, "cash", "Receipt 22", -40]]],
      ["final", "rest", [[100, "check", "4410", -30]]],
    ],
  },
  {
    title: "Driveway pour",
    customer: "Rosa Martinez",
    lines: [
      draftLine("material", "Concrete mix", "90", { unit: "bag", equivalence_key: "CONC-80" }),
      draftLine("labor", "Flatwork crew", "24", { unit_price: "62" }),
    ],
    invoices: [
      [
        "deposit",
        40,
        [
          [100, "check", "0977", -16, "reverse"],
          [100, "bank_transfer", "ACH 7011", -12],
        ],
      ],
      ["progress", 30, [[25, "other", "Card ending 4242", -6]]],
      ["final", "rest", []],
    ],
  },
  {
    title: "Porch rebuild",
    customer: "Nadia Okafor",
    lines: [
      draftLine("material", "Composite deck boards", "26", { equivalence_key: "DECK-COMPOSITE-16" }),
      draftLine("labor", "Carpenters", "32", { unit_price: "66" }),
    ],
    invoices: [
      ["deposit", 30, [[100, "bank_transfer", "ACH 7120", -9]]],
      ["progress", 20, [[100, "check", "5021", -5]]],
      ["progress", 20, []],
    ],
  },
];

// Writes one seeded history event of a business, `days` from the seed's today, as the demo admin.
export function financeEventWriter(store, context, business) {
  return (kind, days, fields) =>
    store.table(FINANCE_EVENTS).insert({
      customer_id: business.customer_id,
      business_id: business.id,
      kind,
      actor_id: "usr_demo_admin",
      estimate_id: null,
      invoice_id: null,
      detail: {},
      created_at: context.at(days),
      ...fields,
    });
}

export function seedInvoices(store, context, business, { revision }) {
  const ofBusiness = (record) => record.business_id === business.id;
  const products = store.table(PRODUCTS).where(ofBusiness);
  const suppliers = store.table(SUPPLIERS).where(ofBusiness);
  const prices = priceBook(products, suppliers);
  const owned = { customer_id: business.customer_id, business_id: business.id };
  const event = financeEventWriter(store, context, business);
  const approvedWork = (job, days) => {
    const snapshot = calculateEstimate(
      estimateDraft({ company_name: business.name, title: job.title, customer: job.customer, lines: job.lines }),
      products,
      suppliers,
      prices,
    );
    return store.table(ESTIMATES).insert({
      ...owned,
      kind: "estimate",
      status: "approved",
      version: 2,
      parent_id: null,
      approval: { approved_by: job.customer, reference: "Signed copy", approved_on: context.date(days + 1) },
      created_at: context.at(days),
      updated_at: context.at(days + 1),
      snapshot,
    });
  };
  const billed = new Map();
  const invoice = (work, kind, share, days, payments = []) => {
    const total = work.snapshot.totals.total_cents;
    const before = billed.get(work.id) ?? 0;
    const amount = share === "rest" ? total - before : Math.floor((total * share) / 100);
    billed.set(work.id, before + amount);
    const record = store.table(INVOICES).insert({
      ...owned,
      estimate_id: work.id,
      kind,
      amount_cents: amount,
      snapshot: {
        estimate: work.snapshot,
        due_on: context.date(days + 14),
        small_print: work.snapshot.terms,
        previously_billed_cents: before,
        remaining_after_cents: total - before - amount,
      },
      created_at: context.at(days),
    });
    event("invoice_issued", days, { estimate_id: work.id, invoice_id: record.id, detail: { amount_cents: amount, kind } });
    let instant = days;
    let paid = 0;
    for (const [percent, method, reference, paidDays, note] of payments) {
      // "same instant" records the payment at the moment of the one before it.
      if (note !== "same instant") instant = paidDays + 0.25;
      const cents = percent === "rest" ? amount - paid : Math.floor((amount * percent) / 100);
      if (note !== "reverse") paid += cents;
      const payment = event("payment_recorded", instant, {
        invoice_id: record.id,
        detail: { amount_cents: cents, paid_on: context.date(paidDays), method, reference },
      });
      if (note === "reverse") {
        event("payment_reversed", instant + 2, {
          invoice_id: record.id,
          detail: { amount_cents: -cents, payment_event_id: payment.id, reason: "Check returned by the bank" },
        });
      }
    }
    return record;
  };

  // The approved revision's deposit is seeded with the history; a progress invoice follows.
  billed.set(
    revision.id,
    store
      .table(INVOICES)
      .where((entry) => entry.estimate_id === revision.id)
      .reduce((sum, entry) => sum + entry.amount_cents, 0),
  );
  invoice(revision, "progress", 25, -8, [[50, "check", "2290", -3]]);
  const order = store
    .table(ESTIMATES)
    .where((entry) => ofBusiness(entry) && entry.kind === "change_order" && entry.status === "approved")[0];
  if (order) invoice(order, "change_order", 100, -9, [[50, "cash", "Receipt 31", -7]]);
  jobs().forEach((job, index) => {
    const start = -70 + index * 8;
    const work = approvedWork(job, start);
    job.invoices.forEach(([kind, share, payments], step) => invoice(work, kind, share, start + 2 + step * 6, payments));
  });
  approvedWork(
    {
      title: "Basement finish",
      customer: "Grace Lindqvist",
      lines: [
        draftLine("material", "Drywall", "40", { unit: "sheet", equivalence_key: "GWB-12-4X8" }),
        draftLine("labor", "Finishing crew", "56", { unit_price: "61" }),
      ],
    },
    -4,
  );
}

/**
 * For benchmarks: `count` more invoices of the customer's first business, each
 * holding `paymentsPer` payments, against its first approved estimate (the
 * figures are not held to its total); every tenth pair of payments shares an instant.
 */
export function growInvoices(store, context, { customerId, count, paymentsPer }) {
  const business = store.table(BUSINESSES).where((entry) => entry.customer_id === customerId && !entry.is_personal)[0];
  const work = store.table(ESTIMATES).where((entry) => entry.business_id === business.id && entry.status === "approved")[0];
  const owned = { customer_id: customerId, business_id: business.id };
  for (let number = 0; number < count; number += 1) {
    const invoice = store.table(INVOICES).insert({
      ...owned,
      estimate_id: work.id,
      kind: "progress",
      amount_cents: 10_000 * paymentsPer,
      snapshot: {
        estimate: work.snapshot,
        due_on: context.date(14),
        small_print: "",
        previously_billed_cents: 0,
        remaining_after_cents: 0,
      },
      created_at: context.at(-number / 24),
    });
    for (let step = 0; step < paymentsPer; step += 1) {
      const minutes = number * paymentsPer + step - ((number * paymentsPer + step) % 10 === 1 ? 1 : 0);
      store.table(FINANCE_EVENTS).insert({
        ...owned,
        kind: "payment_recorded",
        actor_id: "usr_demo_admin",
        estimate_id: null,
        invoice_id: invoice.id,
        detail: { amount_cents: 1000 + step, paid_on: context.date(-1), method: "check", reference: `BENCH-${number}-${step}` },
        created_at: context.at(-minutes / 1440),
      });
    }
  }
}
