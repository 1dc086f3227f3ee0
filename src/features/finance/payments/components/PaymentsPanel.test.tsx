import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { renderPage } from "@/features/finance/testing/renderFinancePage";
import { invoice, payment, reversal, work } from "@/features/finance/testing/invoiceFixtures";

configure({ asyncUtilTimeout: 5000 });

afterEach(() => vi.restoreAllMocks());

const SAME_INSTANT = "2026-01-05T10:00:00Z";
const INVOICES = [
  invoice(
    1,
    6,
    50000,
    [payment(10, 10000, SAME_INSTANT), payment(11, 5000, "2026-01-04T10:00:00Z", { method: "check" }), reversal(12, 11, 5000)],
    "Dale",
  ),
  invoice(2, 6, 20000, [payment(13, 20000, SAME_INSTANT)], "Rosa"),
  invoice(3, 6, 7000, [], "Priya"),
];

async function openPayments() {
  await userEvent.click(await screen.findByRole("button", { name: "Payments" }));
  return screen.findByRole("heading", { name: "Payments", level: 2 });
}

const invoiceChoice = () => screen.getByRole("combobox", { name: "Invoice" });
const invoiceList = () => screen.getByRole("listbox", { name: "Invoice" });

const summaries = () => screen.getAllByRole("listitem").map((item) => item.querySelector("summary")!.textContent);

describe("payments tab", () => {
  it("lists payments newest first, one instant by the highest id, marks reversals and offers corrections only for the rest", async () => {
    const { writes } = renderPage({
      lists: { estimates: [work(6)], invoices: INVOICES },
      writes: { "POST /finance/businesses/2/invoices/2/payments/13/reverse": () => json(201, reversal(14, 13, 20000)) },
    });
    await openPayments();
    expect(summaries()).toEqual([
      "Rosa · INV-201/02/2026 · bank transfer$200.00",
      "Dale · INV-101/02/2026 · bank transfer$100.00",
      "Dale · INV-101/02/2026 · check · Reversed$50.00",
    ]);
    const [newest, , reversed] = screen.getAllByRole("listitem");
    await userEvent.click(within(reversed).getByText(/Reversed/));
    expect(within(reversed).getByText("Reference: REF-11")).toBeInTheDocument();
    expect(within(reversed).queryByText(/^Correct Payment/)).toBeNull();

    await userEvent.click(within(newest).getByText(/INV-2/));
    await userEvent.click(within(newest).getByText("Correct Payment #13 · $200.00"));
    const reason = within(newest).getByRole("textbox", { name: "Payment reversal reason" });
    expect(reason).toHaveAttribute("placeholder", "Reason for reversal");
    await userEvent.type(reason, "Duplicate");
    await userEvent.click(within(newest).getByRole("button", { name: "Reverse Payment" }));
    await waitFor(() => expect(writes()).toHaveLength(1));
    expect(writes()[0].body).toEqual({ reason: "Duplicate", request_key: expect.any(String) });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("records a payment for a chosen unpaid invoice, then returns to the list with the notice", async () => {
    const answers = [json(422, { detail: "Payment exceeds the balance." }), json(201, payment(40, 100))];
    const { writes } = renderPage({
      lists: { estimates: [work(6)], invoices: INVOICES },
      writes: { "POST /finance/businesses/2/invoices/3/payments": () => answers.shift()! },
    });
    await openPayments();
    await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
    expect(invoiceChoice()).toHaveTextContent("Choose An Invoice");
    await userEvent.click(invoiceChoice());
    expect(
      within(invoiceList())
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose An Invoice", "INV-1 · Dale · Balance $400.00", "INV-3 · Priya · Balance $70.00"]);
    expect(screen.queryByRole("spinbutton", { name: "Payment ($)" })).toBeNull();
    await userEvent.click(within(invoiceList()).getByRole("option", { name: "INV-3 · Priya · Balance $70.00" }));
    await userEvent.type(screen.getByRole("spinbutton", { name: "Payment ($)" }), "70");
    await userEvent.type(screen.getByRole("textbox", { name: "Reference / receipt" }), "Cash 9");
    await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Payment exceeds the balance.");
    expect(screen.getByRole("textbox", { name: "Reference / receipt" })).toHaveValue("Cash 9");
    await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
    expect(await screen.findByText("Manual payment recorded.")).toBeInTheDocument();
    const [refused, retried] = writes().map((request) => request.body as { request_key: string });
    expect(retried.request_key).toBe(refused.request_key);
    expect(screen.getByRole("button", { name: "Record Payment" })).toBeEnabled();
    expect(screen.queryByRole("combobox", { name: "Invoice" })).toBeNull();
  });

  it("says so when every invoice is paid, and goes back without asking", async () => {
    renderPage({ lists: { estimates: [work(6)], invoices: [INVOICES[1]] } });
    await openPayments();
    await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
    expect(screen.getByText("No unpaid invoices. Create an invoice before recording a payment.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Back To Payments" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(summaries()).toHaveLength(1);
  });

  it("draws a window of 300 unpaid invoices; type-ahead and a click each choose the invoice paid", async () => {
    // A grown business: 300 unpaid invoices, all offered in the service's order.
    const many = Array.from({ length: 300 }, (_, index) => invoice(index + 1, 6, 1000, [], "Dale"));
    const record = (id: number) => `POST /finance/businesses/2/invoices/${id}/payments`;
    const { writes } = renderPage({
      lists: { estimates: [work(6)], invoices: many },
      writes: { [record(275)]: () => json(201, payment(40, 100)), [record(7)]: () => json(201, payment(41, 100)) },
    });
    await openPayments();
    const pay = async (choose: () => Promise<void>, reference: string) => {
      await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
      await choose();
      await userEvent.type(screen.getByRole("spinbutton", { name: "Payment ($)" }), "1");
      await userEvent.type(screen.getByRole("textbox", { name: "Reference / receipt" }), reference);
      await userEvent.click(screen.getByRole("button", { name: "Record Payment" }));
      await screen.findByText("Manual payment recorded.");
    };

    await pay(async () => {
      await userEvent.click(invoiceChoice());
      const drawn = within(invoiceList()).getAllByRole("option");
      expect(drawn.slice(0, 2).map((option) => option.textContent)).toEqual([
        "Choose An Invoice",
        "INV-1 · Dale · Balance $10.00",
      ]);
      expect(drawn[0]).toHaveAttribute("aria-setsize", "301");
      expect(drawn.length).toBeGreaterThan(2);
      expect(drawn.length).toBeLessThan(60);
      await userEvent.keyboard("INV-275{Enter}");
      expect(invoiceChoice()).toHaveTextContent("INV-275 · Dale · Balance $10.00");
    }, "First");
    await pay(async () => {
      await userEvent.click(invoiceChoice());
      await userEvent.click(within(invoiceList()).getByRole("option", { name: "INV-7 · Dale · Balance $10.00" }));
    }, "Second");
    expect(writes().map((request) => [request.path, (request.body as { reference: string }).reference])).toEqual([
      ["/finance/businesses/2/invoices/275/payments", "First"],
      ["/finance/businesses/2/invoices/7/payments", "Second"],
    ]);
  });

  it("shows a reader the payments without recording or correcting", async () => {
    renderPage({ role: "member", lists: { estimates: [work(6)], invoices: INVOICES } });
    await openPayments();
    expect(screen.queryByRole("button", { name: "Record Payment" })).toBeNull();
    await userEvent.click(screen.getAllByRole("listitem")[0].querySelector("summary")!);
    expect(screen.queryByText(/^Correct Payment/)).toBeNull();
  });

  it("says so when nothing was paid yet", async () => {
    renderPage({ lists: { estimates: [work(6)], invoices: [INVOICES[2]] } });
    await openPayments();
    expect(screen.getByText("No payments recorded yet.")).toBeInTheDocument();
  });
});
