// Finance lists drawn by React (target ≤ 300 ms each at 5,000 entries), beside
// the seeded size of one business as the yardstick: a search keystroke in a
// 5,000-product price list (filter and the first 100 rows), an import preview
// of 5,000 rows, an audit history of 5,000 events, and the payments tab of
// 1,000 invoices holding 5,000 payments (gathered, sorted, first page drawn).
// Beside them, the remaining-to-invoice sum over 10,000 invoices, checked to
// the cent against a BigInt sum before it is timed. Drawn into the test
// document (jsdom), which is slower than the web view.
//
//   npx vitest bench --run --root . bench/finance/financeLists.bench.tsx
import { act } from "react";
import { createRoot } from "react-dom/client";
import { bench, describe } from "vitest";
import type { FinanceEvent, PriceImportPreview, SupplierProduct } from "../../src/features/finance/api/financeRecords";
import { FinanceEventHistory } from "../../src/features/finance/history/components/FinanceEventHistory";
import { PriceImport } from "../../src/features/finance/supplier-library/components/PriceImport";
import { PaymentsPanel } from "../../src/features/finance/payments/components/PaymentsPanel";
import type { SupplierWriteSet } from "../../src/features/finance/supplier-library/api/supplierWrites";
import { SupplierLibrary } from "../../src/features/finance/supplier-library/components/SupplierLibrary";
import { remainingToInvoiceCents } from "../../src/features/finance/invoices/lib/invoiceRules";
import { idleWrite } from "../../src/features/finance/testing/idleWrite";
import { invoice, payment, work } from "../../src/features/finance/testing/invoiceFixtures";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const products = (count: number): SupplierProduct[] =>
  Array.from({ length: count }, (_, index) => ({
    id: index + 1,
    supplier_id: 1,
    sku: `SKU-${index}`,
    description: `${index % 10 === 0 ? "2x4 stud" : "Board"} ${index}`,
    unit: "each",
    equivalence_key: index % 3 ? `KEY-${index % 50}` : null,
    price_cents: 100 + index,
    manual: index % 17 === 0,
    updated_at: "2026-01-01T00:00:00Z",
  }));

const preview = (count: number): PriceImportPreview => ({
  headers: ["sku", "description", "unit", "unit price"],
  mapping: { sku: "sku", description: "description", unit: "unit", unit_price: "unit price" },
  counts: { add: count },
  errors: [],
  rows: Array.from({ length: count }, (_, index) => ({
    sku: `S${index}`,
    description: "Board",
    unit: "each",
    previous_price_cents: index % 2 ? 150 : null,
    unit_price: "1.5",
    action: "add",
  })),
  preview_hash: "h",
});

const events = (count: number): FinanceEvent[] =>
  Array.from({ length: count }, (_, index) => ({
    id: index + 1,
    kind: ["invoice_issued", "payment_recorded", "payment_reversed", "ledger_export"][index % 4],
    actor_id: "usr_1",
    estimate_id: index % 2 ? index : null,
    invoice_id: index,
    detail: {
      amount_cents: 1000 + index,
      kind: "deposit",
      method: "check",
      paid_on: "2026-01-02",
      payment_event_id: index,
      reason: "r",
    },
    created_at: "2026-01-02T10:00:00Z",
  }));

function draw(element: React.ReactElement) {
  const container = document.createElement("div");
  const root = createRoot(container);
  act(() => root.render(element));
  act(() => root.unmount());
}

const idleSupplierWrites: SupplierWriteSet = {
  add: idleWrite(),
  update: idleWrite(),
  remove: idleWrite(),
  saveProduct: idleWrite(),
  readPriceFile: idleWrite(),
  previewImport: idleWrite(),
  applyImport: idleWrite(),
};
const library = (list: SupplierProduct[]) => (
  <SupplierLibrary
    suppliers={[{ id: 1, name: "S", abbreviation: "S" }]}
    products={list}
    canEdit
    busy={false}
    writes={idleSupplierWrites}
    notice={() => undefined}
  />
);

function searchKeystroke(list: SupplierProduct[]) {
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  act(() => root.render(library(list)));
  return () => {
    const input = [...container.querySelectorAll("input")].find((entry) =>
      entry.closest("label")?.textContent?.startsWith("Search"),
    )!;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
    act(() => {
      setter.call(input, input.value === "2x4" ? "2x" : "2x4");
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
  };
}

describe("price list search keystroke", () => {
  bench("seeded business: 300 products", searchKeystroke(products(300)));
  bench("5,000 products", searchKeystroke(products(5_000)));
});

describe("import preview", () => {
  const upload = { filename: "p.csv", content_base64: "", mapping: {} };
  const render = (shown: PriceImportPreview) => () =>
    draw(
      <PriceImport
        supplier={{ id: 1, name: "S", abbreviation: "S" }}
        upload={upload}
        preview={shown}
        busy={false}
        previewing={false}
        applying={false}
        onFile={() => undefined}
        onChange={() => undefined}
        onPreview={() => undefined}
        onApply={() => undefined}
      />,
    );
  bench("seeded file: 100 rows", render(preview(100)));
  bench("5,000 rows", render(preview(5_000)));
});

describe("audit history", () => {
  const seeded = events(20);
  const large = events(5_000);
  bench("seeded business: 20 events", () => draw(<FinanceEventHistory events={seeded} />));
  bench("5,000 events", () => draw(<FinanceEventHistory events={large} />));
});

/** `count` invoices of `perInvoice` payments each; every tenth pair of payments shares one instant. */
function invoicesWithPayments(count: number, perInvoice: number) {
  return Array.from({ length: count }, (_, index) =>
    invoice(
      index + 1,
      1,
      1_000_000,
      Array.from({ length: perInvoice }, (_, step) => {
        const id = index * perInvoice + step + 1;
        const minute = id % 10 === 0 ? id - 1 : id;
        return payment(id, 1000 + (id % 997), new Date(Date.UTC(2026, 0, 1) + minute * 60_000).toISOString());
      }),
      `Customer ${index % 50}`,
    ),
  );
}

describe("payments tab", () => {
  const seeded = invoicesWithPayments(20, 1);
  const large = invoicesWithPayments(1_000, 5);
  const panel = (list: ReturnType<typeof invoicesWithPayments>) => (
    <PaymentsPanel
      invoices={list}
      today="2026-12-13"
      busy={false}
      canEdit
      payments={{ record: idleWrite(), reverse: idleWrite() }}
      notice={() => undefined}
    />
  );
  bench("seeded business: 20 invoices, 20 payments", () => draw(panel(seeded)));
  bench("1,000 invoices, 5,000 payments", () => draw(panel(large)));
});

describe("remaining to invoice", () => {
  // Odd cents that binary fractions of a dollar cannot hold; the approved total is their exact sum.
  const billed = Array.from({ length: 10_000 }, (_, index) => invoice(index + 1, 1, 1 + ((index * 7919) % 99_991)));
  const exact = billed.reduce((sum, entry) => sum + BigInt(entry.amount_cents), 0n);
  const approved = work(1, {}, Number(exact + 12_345n));
  const seededWork = work(1, {}, 500_000);
  const seededInvoices = billed.slice(0, 20);
  if (BigInt(remainingToInvoiceCents(approved, billed)) !== 12_345n)
    throw new Error("The remaining total drifted from the BigInt sum.");
  bench("seeded business: 20 invoices", () => void remainingToInvoiceCents(seededWork, seededInvoices));
  bench("10,000 invoices, exact to the cent", () => void remainingToInvoiceCents(approved, billed));
});
