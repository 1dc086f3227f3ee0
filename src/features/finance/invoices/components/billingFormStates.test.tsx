import { render, screen } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { idleWrite } from "@/features/finance/testing/idleWrite";
import { invoice, payment, work } from "@/features/finance/testing/invoiceFixtures";
import { InvoiceIssueForm } from "./InvoiceIssueForm";
import { PaymentForm } from "@/features/finance/payments/components/PaymentForm";
import { PaymentReversalForm } from "@/features/finance/payments/components/PaymentReversalForm";
import type { PaymentRecord, PaymentReversal } from "@/features/finance/payments/api/paymentWrites";

afterEach(() => vi.restoreAllMocks());

function withQueries(element: React.ReactElement) {
  vi.spyOn(window, "fetch").mockImplementation(async () => json(200, []));
  return render(<QueryClientProvider client={new QueryClient()}>{element}</QueryClientProvider>);
}

describe("which billing buttons can be pressed", () => {
  it.each([
    ["an open balance, idle", 5000, false, true],
    ["an open balance, while an action runs", 5000, true, false],
    ["nothing due", 0, false, false],
    ["overpaid", -100, false, false],
  ])("Record Payment with %s", (_case, balance, busy, enabled) => {
    const target = { ...invoice(1, 6, 5000), balance_cents: balance };
    render(<PaymentForm invoice={target} today="2026-03-04" busy={busy} record={idleWrite()} notice={vi.fn()} />);
    expect(screen.getByRole("button", { name: "Record Payment" }).hasAttribute("disabled")).toBe(!enabled);
    expect(screen.getByLabelText("Paid on")).toHaveAttribute("max", "2026-03-04");
  });

  it.each([
    ["idle", false, true],
    ["while an action runs", true, false],
  ])("Reverse Payment %s", (_case, busy, enabled) => {
    render(<PaymentReversalForm invoice={invoice(1, 6, 5000)} payment={payment(3, 100)} busy={busy} reverse={idleWrite()} />);
    expect(screen.getByRole("button", { name: "Reverse Payment" }).hasAttribute("disabled")).toBe(!enabled);
  });

  it.each([
    ["no work chosen", undefined, false, false],
    ["work chosen, idle", work(6), false, true],
    ["work chosen, while an action runs", work(6), true, false],
  ])("Issue invoice with %s", (_case, chosen, busy, enabled) => {
    const values = { work: chosen ? "6" : "", kind: "deposit" as const, amount: "", dueOn: "2026-03-04", smallPrint: "" };
    withQueries(
      <InvoiceIssueForm
        businessId={2}
        values={values}
        work={chosen}
        offered={[work(6)]}
        remainingCents={chosen ? 100000 : 0}
        busy={busy}
        issuing={false}
        onWork={vi.fn()}
        onKind={vi.fn()}
        onChange={vi.fn()}
        onSubmit={vi.fn()}
      />,
    );
    expect(screen.getByRole("button", { name: "Issue invoice" }).hasAttribute("disabled")).toBe(!enabled);
  });
});

describe("which billing form reads as working", () => {
  // Every invoice's form shares the workspace's one write; the one whose payment is under way says so.
  const recording = (invoiceId: number): PaymentRecord => ({
    invoiceId,
    payment: { amount: "1", paid_on: "2026-03-04", method: "check", reference: "R", request_key: "k" },
  });
  const reversing = (paymentId: number): PaymentReversal => ({
    invoiceId: 1,
    paymentId,
    reversal: { reason: "Duplicate", request_key: "k" },
  });

  it.each([
    ["its own invoice", 1, true],
    ["another invoice", 2, false],
  ])("Record Payment while a payment of %s is recorded", (_case, invoiceId, working) => {
    const record = idleWrite([recording(invoiceId)]);
    render(<PaymentForm invoice={invoice(1, 6, 5000)} today="2026-03-04" busy record={record} notice={vi.fn()} />);
    expect(screen.queryByRole("button", { name: "Recording…" }) !== null).toBe(working);
  });

  it.each([
    ["this payment", 3, true],
    ["another payment", 4, false],
  ])("Reverse Payment while %s is reversed", (_case, paymentId, working) => {
    const reverse = idleWrite([reversing(paymentId)]);
    render(<PaymentReversalForm invoice={invoice(1, 6, 5000)} payment={payment(3, 100)} busy reverse={reverse} />);
    expect(screen.queryByRole("button", { name: "Recording…" }) !== null).toBe(working);
  });
});
