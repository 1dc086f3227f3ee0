import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { selectRows } from "@/components/windowedSelectRows";
import type { Subcontractor, SubcontractorPayment } from "@/records/subcontractors";
import { SubcontractorPaymentForm, SubcontractorPaymentList } from "./SubcontractorPayments";

vi.mock("@/components/windowedSelectRows", async (original) => {
  const actual = await original<typeof import("@/components/windowedSelectRows")>();
  return { ...actual, selectRows: vi.fn(actual.selectRows) };
});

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

describe("SubcontractorPaymentForm", () => {
  it("offers the business's projects, worked out once for a project list shown again", async () => {
    const projects = Array.from({ length: 3000 }, (_, index) => ({
      id: index + 1,
      business_id: index % 3 === 0 ? 2 : 5,
      name: `Project ${index + 1}`,
    }));
    const form = () => (
      <SubcontractorPaymentForm
        subcontractor={{ id: 1, business_id: 2 } as Subcontractor}
        projects={projects}
        businesses={new Map([[2, { timezone: "America/Denver" }]])}
        isSaving={false}
        onSubmit={vi.fn()}
      />
    );
    vi.mocked(selectRows).mockClear();
    const first = render(form());
    await userEvent.setup().click(screen.getByRole("combobox", { name: "Project" }));
    const options = within(screen.getByRole("listbox", { name: "Project" })).getAllByRole("option");
    expect(options.slice(0, 3).map((option) => option.textContent)).toEqual(["No project", "Project 1", "Project 4"]);
    first.unmount();

    render(form());
    expect(screen.getByRole("combobox", { name: "Project" })).toBeInTheDocument();
    expect(selectRows).toHaveBeenCalledTimes(1);
  });
});
