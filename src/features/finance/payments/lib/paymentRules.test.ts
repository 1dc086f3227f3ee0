// @vitest-environment node
import { invoice, payment, reversal } from "@/features/finance/testing/invoiceFixtures";
import { isReversed, methodLabel, paymentsOf, unpaidInvoices, unreversedPayments } from "./paymentRules";

describe("payments", () => {
  const reversedOne = payment(11, 5000, "2026-01-02T09:00:00Z");
  const invoices = [
    invoice(1, 1, 10000, [payment(10, 2000, "2026-01-05T10:00:00Z"), reversedOne, reversal(12, 11, 5000)]),
    invoice(2, 1, 3000, [payment(20, 3000, "2026-01-05T10:00:00Z"), payment(21, 1, "2026-01-01T00:00:00Z")]),
    invoice(3, 1, 4000, [payment(30, 1000, "2026-01-06T00:00:00Z")]),
  ];

  it("lists every payment newest first, payments of one instant by the highest id first, reversals not as payments", () => {
    expect(paymentsOf(invoices).map((entry) => [entry.payment.id, entry.invoice.id, entry.reversed])).toEqual([
      [30, 3, false],
      [20, 2, false],
      [10, 1, false],
      [11, 1, true],
      [21, 2, false],
    ]);
  });

  it.each([
    ["a payment that a reversal names", 0, reversedOne, true],
    ["a payment no reversal names", 0, invoices[0].history[0], false],
    ["a payment of another invoice with the same id is judged by its own history", 2, { ...reversedOne, id: 11 }, false],
  ])("reversed: %s", (_case, index, event, reversed) => expect(isReversed(invoices[index], event)).toBe(reversed));

  it("offers only invoices with a balance, and corrections only for payments not yet reversed", () => {
    expect(unpaidInvoices([...invoices, invoice(4, 1, 500, [payment(40, 600)])]).map((entry) => entry.id)).toEqual([1, 3]);
    expect(unreversedPayments(invoices[0]).map((event) => event.id)).toEqual([10]);
    expect(unpaidInvoices(invoices)).not.toContainEqual(expect.objectContaining({ id: 2 }));
  });

  it.each([
    ["bank_transfer", "bank transfer"],
    ["check", "check"],
    [undefined, ""],
  ])("method %s reads %j", (method, label) => expect(methodLabel(method)).toBe(label));
});
