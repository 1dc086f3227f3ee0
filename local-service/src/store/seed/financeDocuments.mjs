// The estimates and invoices of a seeded business, every figure calculated from
// its own price list: drafts, an approved estimate with an approved revision,
// change orders (one draft, one approved), an older snapshot without the
// overhead fields, a margin estimate, one with missing prices, and a deposit
// invoice against the approved revision.
import { calculateEstimate, priceBook } from "../../shared/estimateMath.mjs";
import { ESTIMATES, INVOICES, PRODUCTS, SUPPLIERS } from "./financeTables.mjs";

/** A draft line as the editor sends it; labor lines are typed manual prices, materials priced by the strategy. */
export const draftLine = (kind, description, quantity, fields = {}) => ({
  kind,
  description,
  quantity,
  unit: kind === "labor" ? "hour" : "each",
  unit_price: "0",
  taxable: kind === "material",
  source: kind === "labor" ? "manual" : "auto",
  equivalence_key: "",
  product_id: null,
  ...fields,
});

/** A draft as the editor sends it: overhead 10 %, markup 15 %, tax 8.25 %, no discount. */
export function estimateDraft(fields = {}) {
  return {
    title: "",
    customer: "",
    project_id: null,
    company_name: "Summit Roofing Co.",
    company_contact: "1420 Quarry Road\nGolden, CO 80401\n(303) 555-0142",
    logo_url: "",
    terms: "Prices are valid for 30 days. Materials are subject to availability.",
    strategy: "lowest",
    supplier_id: null,
    profit_mode: "markup",
    profit_percent: "15",
    profit_enabled: true,
    overhead_percent: "10",
    overhead_enabled: true,
    tax_percent: "8.25",
    discount: "0",
    discount_mode: "none",
    expected_version: 1,
    ...fields,
  };
}

/** The fields an older service did not store: no overhead, no profit switch, no discount mode. */
function asOlderSnapshot(snapshot) {
  const {
    profit_enabled: _profit,
    overhead_percent: _percent,
    overhead_enabled: _overhead,
    discount_mode: _mode,
    totals,
    ...rest
  } = snapshot;
  const { overhead_cents: _overheadCents, ...olderTotals } = totals;
  return { ...rest, totals: olderTotals };
}

export function seedFinanceDocuments(store, context, business) {
  const ofBusiness = (record) => record.business_id === business.id;
  const products = store.table(PRODUCTS).where(ofBusiness);
  const suppliers = store.table(SUPPLIERS).where(ofBusiness);
  const prices = priceBook(products, suppliers);
  const calculate = (fields) =>
    calculateEstimate(estimateDraft({ company_name: business.name, ...fields }), products, suppliers, prices);
  const drywall = products.find((product) => product.equivalence_key === "GWB-12-4X8" && product.supplier_id === suppliers[1].id);
  const insert = (fields, days) =>
    store.table(ESTIMATES).insert({
      customer_id: business.customer_id,
      business_id: business.id,
      kind: "estimate",
      status: "draft",
      version: 1,
      parent_id: null,
      approval: null,
      created_at: context.at(days),
      updated_at: context.at(days),
      ...fields,
    });
  const approval = (days) => ({
    approved_by: "Rosa Martinez",
    reference: "Signed copy, emailed",
    approved_on: context.date(days),
  });

  const kitchenLines = [
    draftLine("material", "2x4 studs for the pantry wall", "24", { equivalence_key: "2x4-8-spf" }),
    draftLine("material", "Drywall sheets", "18", {
      unit: "sheet",
      source: "supplier",
      product_id: drywall.id,
      equivalence_key: drywall.equivalence_key,
      unit_price: `${Math.floor(drywall.price_cents / 100)}.${String(drywall.price_cents % 100).padStart(2, "0")}`,
    }),
    draftLine("material", "Deck screws", "3", { unit: "box", equivalence_key: "SCREW-DECK-3" }),
    draftLine("labor", "Framing and drywall crew", "36", { unit_price: "68.50" }),
    draftLine("labor", "Finish carpentry", "12.5", { unit_price: "74", taxable: false }),
  ];
  const kitchen = calculate({ title: "Kitchen remodel", customer: "Rosa Martinez", lines: kitchenLines });
  const approved = insert({ status: "approved", version: 2, approval: approval(-28), snapshot: kitchen }, -30);
  const revisionSnapshot = calculate({
    title: "Kitchen remodel",
    customer: "Rosa Martinez",
    lines: [...kitchenLines, draftLine("labor", "Cabinet install", "16", { unit_price: "70" })],
  });
  const revision = insert(
    { status: "approved", version: 3, parent_id: approved.id, approval: approval(-22), snapshot: revisionSnapshot },
    -24,
  );
  insert(
    {
      kind: "change_order",
      status: "approved",
      version: 2,
      parent_id: revision.id,
      approval: approval(-10),
      snapshot: calculate({
        title: "Change order · Kitchen remodel",
        customer: "Rosa Martinez",
        lines: [draftLine("labor", "Move the sink drain", "6", { unit_price: "85" })],
      }),
    },
    -12,
  );
  insert(
    {
      kind: "change_order",
      parent_id: approved.id,
      snapshot: calculate({
        title: "Change order · Kitchen remodel",
        customer: "Rosa Martinez",
        lines: [draftLine("labor", "Extra outlet by the island", "3", { unit_price: "85" })],
      }),
    },
    -5,
  );
  insert(
    {
      version: 2,
      snapshot: calculate({
        title: "Bathroom refresh",
        customer: "Dale Whitaker",
        discount: "250",
        discount_mode: "fixed",
        lines: [
          draftLine("material", "Concrete mix", "4", { unit: "bag", equivalence_key: "CONC-80" }),
          draftLine("labor", "Tile setter", "20", { unit_price: "62" }),
        ],
      }),
    },
    -6,
  );
  insert(
    {
      snapshot: calculate({
        title: "Deck repair",
        customer: "Priya Natarajan",
        lines: [
          draftLine("material", "Composite deck boards", "40", { equivalence_key: "DECK-COMPOSITE-16" }),
          draftLine("material", "Deck screws", "2", { unit: "box", equivalence_key: "SCREW-DECK-3" }),
          draftLine("labor", "Deck crew", "14", { unit_price: "58" }),
        ],
      }),
    },
    -3,
  );
  insert(
    {
      snapshot: calculate({
        title: "Roof tear-off",
        customer: "Marcus Bell",
        profit_mode: "margin",
        profit_percent: "20",
        overhead_enabled: false,
        lines: [
          draftLine("material", "Architectural shingles", "32", { unit: "bundle", equivalence_key: "SHINGLE-ARCH" }),
          draftLine("labor", "Roofing crew", "40", { unit_price: "55" }),
        ],
      }),
    },
    -2,
  );
  const older = calculate({
    title: "Fence install",
    customer: "Hollis Grant",
    overhead_enabled: false,
    discount: "5",
    discount_mode: "percent",
    lines: [
      draftLine("material", "PVC posts", "12", { equivalence_key: "PVC-2-10" }),
      draftLine("labor", "Fence crew", "18", { unit_price: "52" }),
    ],
  });
  insert({ status: "approved", version: 2, approval: approval(-300), snapshot: asOlderSnapshot(older) }, -320);

  const deposit = Math.floor((revision.snapshot.totals.total_cents * 3 + 5) / 10);
  const invoice = store.table(INVOICES).insert({
    customer_id: business.customer_id,
    business_id: business.id,
    estimate_id: revision.id,
    kind: "deposit",
    amount_cents: deposit,
    snapshot: {
      estimate: revision.snapshot,
      due_on: context.date(-13),
      small_print: "A 30% deposit is due before work begins.",
      previously_billed_cents: 0,
      remaining_after_cents: revision.snapshot.totals.total_cents - deposit,
    },
    created_at: context.at(-27),
  });
  return { approved, revision, invoice };
}
