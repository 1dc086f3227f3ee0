// @vitest-environment node
import { invoice, work } from "@/features/finance/testing/invoiceFixtures";
import { centsToDecimalText } from "@/records/money";
import { approvedWork, billingTypes, remainingToInvoiceCents } from "./invoiceRules";

describe("approved work", () => {
  it.each([
    ["a draft is never offered", [work(1, { status: "draft" })], []],
    ["an approved estimate is offered", [work(1)], [1]],
    ["an approved revision hides the estimate it replaced", [work(1), work(2, { parent_id: 1 })], [2]],
    ["a draft revision hides nothing", [work(1), work(2, { parent_id: 1, status: "draft" })], [1]],
    ["a change order does not hide its estimate", [work(1), work(3, { kind: "change_order", parent_id: 1 })], [1, 3]],
    [
      "an approved change order's approved revision hides it",
      [work(3, { kind: "change_order" }), work(4, { kind: "change_order", parent_id: 3 })],
      [4],
    ],
  ])("%s", (_case, estimates, offered) => expect(approvedWork(estimates).map((entry) => entry.id)).toEqual(offered));
});

describe("remaining to invoice", () => {
  const approved = work(1);
  it.each([
    ["nothing chosen", undefined, [invoice(1, 1, 30000)], 0],
    ["no invoices yet", approved, [], 100000],
    [
      "every kind of invoice of this work counts",
      approved,
      [invoice(1, 1, 30000), invoice(2, 1, 20000), invoice(3, 2, 99999)],
      50000,
    ],
    ["fully invoiced", approved, [invoice(1, 1, 100000)], 0],
    ["cents stay exact where decimals would drift", work(1, {}, 30), [invoice(1, 1, 10), invoice(2, 1, 10)], 10],
  ])("%s", (_case, chosen, invoices, cents) => expect(remainingToInvoiceCents(chosen, invoices)).toBe(cents));

  it("fills a final balance as the shortest decimal text, and leaves no valid amount when nothing remains", () => {
    expect(centsToDecimalText(remainingToInvoiceCents(work(1), [invoice(1, 1, 30000), invoice(2, 1, 20000)]))).toBe("500");
    expect(centsToDecimalText(remainingToInvoiceCents(work(1, {}, 123456), []))).toBe("1234.56");
    expect(Number(centsToDecimalText(remainingToInvoiceCents(work(1), [invoice(1, 1, 100000)])))).toBeLessThan(0.01);
  });
});

describe("billing types", () => {
  it.each([
    ["no work", undefined, ["deposit", "progress", "final"]],
    ["an estimate", work(1), ["deposit", "progress", "final"]],
    ["a change order", work(3, { kind: "change_order" }), ["change_order"]],
  ])("%s", (_case, chosen, kinds) => expect(billingTypes(chosen)).toEqual(kinds));
});
