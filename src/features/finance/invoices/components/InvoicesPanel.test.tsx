import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { renderPage, type Sent } from "@/features/finance/testing/renderFinancePage";
import { invoice, payment, reversal, work } from "@/features/finance/testing/invoiceFixtures";

configure({ asyncUtilTimeout: 5000 });

afterEach(() => vi.restoreAllMocks());

const ISSUE = "POST /finance/businesses/2/invoices";
const issued = (sent: Sent[]) =>
  sent
    .filter((request) => `${request.method} ${request.path}` === ISSUE)
    .map((request) => request.body as Record<string, string>);

// EST-4 was replaced by its approved revision EST-6 ($1,000.00, already billed $300 + $200); CO-9 extends EST-8.
const ESTIMATES = [
  work(4),
  work(6, { parent_id: 4 }),
  work(8, { snapshot: { ...work(8).snapshot, title: "Deck", terms: "Deck terms" } }),
  work(9, { kind: "change_order", parent_id: 8 }),
  work(10, { status: "draft" }),
];
const INVOICES = [invoice(1, 6, 30000), invoice(2, 6, 20000, [payment(5, 20000)])];

async function openInvoices() {
  await userEvent.click(await screen.findByRole("button", { name: "Invoices" }));
  return screen.findByRole("heading", { name: "Invoices", level: 2 });
}

const WORK = "Approved estimate / change order";
const workSelect = () => screen.getByRole("combobox", { name: WORK });
const workList = () => screen.getByRole("listbox", { name: WORK });
/** Chooses approved work as a user does: opens the list and clicks the option. */
async function chooseWork(label: string) {
  await userEvent.click(workSelect());
  await userEvent.click(within(workList()).getByRole("option", { name: label }));
}
const amount = () => screen.getByRole("spinbutton", { name: "Invoice amount ($)" });

describe("issuing invoices", () => {
  it("opens from Create invoice with the estimate chosen and unchanged, so Back To Invoices does not ask", async () => {
    renderPage({ lists: { estimates: ESTIMATES, invoices: INVOICES } });
    await userEvent.click(await screen.findByRole("button", { name: /EST-8 · Deck/ }));
    await userEvent.click(screen.getByRole("button", { name: "Create invoice" }));
    expect(screen.getByRole("button", { name: "Invoices" })).toHaveAttribute("aria-pressed", "true");
    expect(workSelect()).toHaveTextContent("EST-8 · Deck");
    expect(screen.getByRole("textbox", { name: "Small Print" })).toHaveValue("Deck terms");
    expect(screen.getByText("Approved $1,000.00 · Remaining to invoice $1,000.00")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Back To Invoices" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("heading", { name: /INV-1 · Rosa/ })).toBeInTheDocument();
  });

  it("offers current approved work, the remaining total, the billing types of each kind, and fills the final balance", async () => {
    renderPage({ lists: { estimates: ESTIMATES, invoices: INVOICES } });
    await openInvoices();
    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    expect(workSelect()).toHaveTextContent("Choose approved work");
    expect(workSelect()).toHaveAttribute("aria-required", "true");
    await userEvent.click(workSelect());
    expect(
      within(workList())
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose approved work", "EST-6 · Porch", "EST-8 · Deck", "CO-9 · Porch"]);
    await userEvent.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Issue invoice" })).toBeDisabled();
    await chooseWork("EST-6 · Porch");
    expect(screen.getByText("Approved $1,000.00 · Remaining to invoice $500.00")).toBeInTheDocument();
    expect(amount()).toHaveAttribute("max", "500");
    const billing = screen.getByRole("combobox", { name: "Billing type" });
    expect(
      within(billing)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Deposit", "Progress", "Final balance"]);
    await userEvent.selectOptions(billing, "final");
    expect(amount()).toHaveValue(500);
    await chooseWork("CO-9 · Porch");
    expect(
      within(billing)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Change order"]);
    expect(screen.getByRole("button", { name: "Issue invoice" })).toBeEnabled();
  });

  it("repeats the request key when an unchanged form is sent again, renews it on every change and after a success", async () => {
    const answers = [
      json(500, { detail: "Injected failure" }),
      json(500, { detail: "Injected failure" }),
      json(201, invoice(77, 6, 12550)),
    ];
    const { sent } = renderPage({
      lists: { estimates: ESTIMATES, invoices: INVOICES },
      writes: { [ISSUE]: () => answers.shift()! },
    });
    await openInvoices();
    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    await chooseWork("EST-6 · Porch");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Billing type" }), "progress");
    await userEvent.type(amount(), "125.5");
    const issue = screen.getByRole("button", { name: "Issue invoice" });
    await userEvent.click(issue);
    expect(await screen.findByRole("alert")).toHaveTextContent("Injected failure");
    expect(amount()).toHaveValue(125.5);
    await userEvent.click(issue);
    await waitFor(() => expect(issued(sent)).toHaveLength(2));
    await userEvent.clear(amount());
    await userEvent.type(amount(), "125.50");
    await userEvent.click(issue);
    expect(
      await screen.findByText("Invoice INV-77 issued. Deposits and progress invoices count toward the approved total."),
    ).toBeInTheDocument();
    const [first, retry, edited] = issued(sent);
    expect(first).toEqual({
      estimate_id: 6,
      kind: "progress",
      amount: "125.5",
      due_on: expect.stringMatching(/^\d{4}-\d{2}-\d{2}$/),
      small_print: "Net 30",
      request_key: expect.any(String),
    });
    expect(retry.request_key).toBe(first.request_key);
    expect(edited.request_key).not.toBe(first.request_key);
    expect(edited.amount).toBe("125.50");
    // The form closed; the next invoice starts from a fresh form and a fresh key.
    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    expect(workSelect()).toHaveTextContent("Choose approved work");
  });

  it("asks before discarding a changed form, and keeps it when the answer is no", async () => {
    renderPage({ lists: { estimates: ESTIMATES, invoices: [] } });
    await openInvoices();
    expect(screen.getByText("No invoices yet.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    await chooseWork("EST-8 · Deck");
    await userEvent.click(screen.getByRole("button", { name: "Back To Invoices" }));
    const question = screen.getByRole("dialog");
    expect(question).toHaveTextContent("Discard unsaved invoice details?");
    await userEvent.click(within(question).getByRole("button", { name: "Cancel" }));
    expect(workSelect()).toHaveTextContent("EST-8 · Deck");
    await userEvent.click(screen.getByRole("button", { name: "Back To Invoices" }));
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Confirm" }));
    expect(screen.getByText("No invoices yet.")).toBeInTheDocument();
  });
});

describe("choosing from many approved works", () => {
  // A grown business: 300 approved estimates, none replaced, so all 300 are offered.
  const MANY = Array.from({ length: 300 }, (_, index) => work(index + 1));

  it("draws a window of the 300 options; type-ahead with Enter and a click each reach the request sent", async () => {
    const { sent } = renderPage({
      lists: { estimates: MANY, invoices: [] },
      writes: { [ISSUE]: (body) => json(201, invoice(77, Number((body as { estimate_id: number }).estimate_id), 100)) },
    });
    await openInvoices();
    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    await userEvent.click(workSelect());
    const drawn = within(workList()).getAllByRole("option");
    expect(drawn.slice(0, 2).map((option) => option.textContent)).toEqual(["Choose approved work", "EST-1 · Porch"]);
    expect(drawn[0]).toHaveAttribute("aria-setsize", "301");
    expect(drawn.length).toBeGreaterThan(2);
    expect(drawn.length).toBeLessThan(60);
    await userEvent.keyboard("EST-275{Enter}");
    expect(workSelect()).toHaveTextContent("EST-275 · Porch");
    await userEvent.type(amount(), "1");
    await userEvent.click(screen.getByRole("button", { name: "Issue invoice" }));
    await waitFor(() => expect(issued(sent)).toHaveLength(1));

    await userEvent.click(screen.getByRole("button", { name: "New Invoice" }));
    await chooseWork("EST-7 · Porch");
    await userEvent.type(amount(), "2");
    await userEvent.click(screen.getByRole("button", { name: "Issue invoice" }));
    await waitFor(() => expect(issued(sent)).toHaveLength(2));
    expect(issued(sent).map((body) => [body.estimate_id, body.amount])).toEqual([
      [275, "1"],
      [7, "2"],
    ]);
  });

  it("sends nothing for a replaced estimate opened from its page, which the list does not offer", async () => {
    const { sent } = renderPage({ lists: { estimates: ESTIMATES, invoices: INVOICES } });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    await userEvent.click(screen.getByRole("button", { name: "Create invoice" }));
    expect(workSelect()).toHaveTextContent("Choose approved work");
    await userEvent.type(amount(), "1");
    await userEvent.click(screen.getByRole("button", { name: "Issue invoice" }));
    expect(issued(sent)).toHaveLength(0);
  });
});

describe("the invoice list", () => {
  const history = [payment(5, 20000), payment(6, 1000), reversal(7, 6, 1000)];
  const LIST = [invoice(2, 6, 20000, history, "Dale"), invoice(3, 6, 5000, [payment(8, 5000)])];

  it("shows each invoice's figures, takes no payment on a paid-off invoice, and corrects only unreversed payments", async () => {
    const { writes } = renderPage({ lists: { estimates: ESTIMATES, invoices: LIST } });
    await openInvoices();
    const entry = screen.getByRole("heading", { name: "INV-2 · Dale" }).closest("details")!;
    expect(entry).toHaveTextContent("EST-6 · Expires 02/01/2026");
    expect(entry).toHaveTextContent("Invoiced $200.00Paid $200.00Balance $0.00View Details");
    await userEvent.click(within(entry).getByText("View Details"));
    // Paid off: no payment can be recorded; the reversed payment offers no correction.
    expect(within(entry).getByRole("button", { name: "Record Payment" })).toBeDisabled();
    expect(
      within(entry)
        .getAllByText(/^Correct Payment #/)
        .map((node) => node.textContent),
    ).toEqual(["Correct Payment #5 · $200.00"]);
    await userEvent.click(within(entry).getByText("Payment & invoice history"));
    expect(within(entry).getByText("Payment #6")).toBeInTheDocument();

    const open = screen.getByRole("heading", { name: "INV-3 · Rosa" }).closest("details")!;
    await userEvent.click(within(open).getByText("View Details"));
    expect(within(open).getByRole("button", { name: "Record Payment" })).toBeDisabled();
    expect(writes()).toHaveLength(0);
  });

  it("keeps date and method after a payment inside an invoice, and clears amount and reference", async () => {
    const { writes } = renderPage({
      lists: { estimates: ESTIMATES, invoices: [invoice(3, 6, 5000)] },
      writes: { "POST /finance/businesses/2/invoices/3/payments": () => json(201, payment(30, 100)) },
    });
    await openInvoices();
    await userEvent.click(screen.getByText("View Details"));
    const paidOn = screen.getByLabelText("Paid on");
    expect(paidOn).toHaveAttribute("max", (paidOn as HTMLInputElement).value);
    expect(screen.getByRole("spinbutton", { name: "Payment ($)" })).toHaveAttribute("max", "50");
    await userEvent.type(screen.getByRole("spinbutton", { name: "Payment ($)" }), "1");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Method" }), "bank_transfer");
    await userEvent.type(screen.getByRole("textbox", { name: "Reference / receipt" }), "ACH 1");
    await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
    expect(await screen.findByText("Manual payment recorded.")).toBeInTheDocument();
    expect(writes()[0].body).toEqual({
      amount: "1",
      paid_on: (paidOn as HTMLInputElement).value,
      method: "bank_transfer",
      reference: "ACH 1",
      request_key: expect.any(String),
    });
    expect(screen.getByRole("spinbutton", { name: "Payment ($)" })).toHaveValue(null);
    expect(screen.getByRole("textbox", { name: "Reference / receipt" })).toHaveValue("");
    expect(screen.getByRole("combobox", { name: "Method" })).toHaveValue("bank_transfer");
  });

  it("lets a reader see the figures, the history and the preview, but no form", async () => {
    renderPage({ role: "member", lists: { estimates: ESTIMATES, invoices: LIST } });
    await openInvoices();
    expect(screen.queryByRole("button", { name: "New Invoice" })).toBeNull();
    await userEvent.click(
      within(screen.getByRole("heading", { name: "INV-2 · Dale" }).closest("details")!).getByText("View Details"),
    );
    expect(screen.queryByRole("button", { name: "Record Payment" })).toBeNull();
    expect(screen.queryByText(/^Correct Payment #/)).toBeNull();
    expect(screen.getByText("Payment & invoice history")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Preview" }));
    const dialog = await screen.findByRole("dialog", { name: "Invoice Preview" });
    expect(within(dialog).getByRole("heading", { name: "Invoice INV-2" })).toBeInTheDocument();
    expect(within(dialog).getByLabelText("Invoice Amounts")).toHaveTextContent("Balance Due$0.00");
    await userEvent.click(within(dialog).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
