import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { SubcontractorPayment } from "@/records/subcontractors";
import { SubcontractorPaymentList } from "./SubcontractorPayments";

const DAY_MS = 86_400_000;

/** Payment `n` is paid `n` days before 2026-06-01, newest first, as the service lists them. */
function payment(n: number): SubcontractorPayment {
  return {
    id: n,
    subcontractor_id: 1,
    business_id: 2,
    project_id: null,
    project_name: null,
    business_name: "Elm",
    payment_date: new Date(Date.UTC(2026, 5, 1) - n * DAY_MS).toISOString().slice(0, 10),
    amount: 100,
    payment_method: null,
    check_number: String(n),
    notes: null,
    created_at: "2026-01-01T00:00:00Z",
    updated_at: "2026-01-01T00:00:00Z",
  };
}

const range = (from: number, to: number) => Array.from({ length: to - from }, (_, index) => payment(from + index));

describe("SubcontractorPaymentList", () => {
  it("draws years of payments a page at a time in their order, and keeps an open editor drawn as newer ones arrive", async () => {
    const user = userEvent.setup();
    const list = (payments: SubcontractorPayment[]) => (
      <SubcontractorPaymentList payments={payments} projects={[]} isSaving={false} onSave={vi.fn()} onDelete={vi.fn()} />
    );
    const { rerender } = render(list(range(0, 250)));
    const items = () => within(screen.getByRole("list", { name: "Payments" })).getAllByRole("listitem");
    expect(items()).toHaveLength(100);
    expect(items()[0]).toHaveTextContent("Check 0");
    expect(items()[99]).toHaveTextContent("Check 99");

    // The last drawn payment is opened for editing; three newer payments then push it past the page.
    await user.click(within(items()[99]).getByRole("button", { name: /^Edit payment from / }));
    const editor = screen.getByRole("form", { name: /^Edit payment from / });
    await user.clear(within(editor).getByLabelText("Amount"));
    await user.type(within(editor).getByLabelText("Amount"), "42");
    rerender(list([...range(-3, 0), ...range(0, 250)]));
    expect(items()).toHaveLength(101);
    expect(items()[0]).toHaveTextContent("Check -3");
    expect(within(items()[100]).getByLabelText("Amount")).toHaveValue(42);

    await user.click(screen.getByRole("button", { name: "Show more (100 of 253)" }));
    expect(items()).toHaveLength(200);
    expect(items()[102]).toContainElement(screen.getByRole("form", { name: /^Edit payment from / }));
    await user.click(screen.getByRole("button", { name: "Show more (200 of 253)" }));
    expect(items()).toHaveLength(253);
    expect(items()[252]).toHaveTextContent("Check 249");
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
  });
});
