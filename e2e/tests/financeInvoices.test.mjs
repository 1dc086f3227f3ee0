// An administrator bills an approved estimate as a new user would: "Create
// invoice" from the estimate, then deposit, progress and final invoices; records
// a payment inside an invoice and another from the Payments tab; reverses one;
// reads the histories; previews and prints the invoice (the browser's print
// dialog stubbed). Lost answers after the stand-in stored the write are retried:
// the stand-in keeps one invoice (and one payment) per distinct form, and a failed
// submission keeps every typed value. A finance reader sees everything and
// writes nothing.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { printDialogOpenings, stubPrintDialog } from "../support/browser.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { apiGet, DEMO_OWNER, injectFault, receivedRequests } from "../support/service.mjs";
import { chooseOption } from "../support/windowedSelect.mjs";

const READER = { email: "eli.employee@velmora.test", password: DEMO_OWNER.password };
const BASE = "/finance/businesses/2";
const CUSTOMER = "Grace Lindqvist";
const WORK_CHOICE = "Approved estimate / change order";
const workLabel = (work) => `EST-${work.id} · Basement finish`;
const dollars = (cents) => `$${(cents / 100).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
const decimal = (cents) =>
  `${Math.floor(cents / 100)}${
    cents % 100
      ? `.${String(cents % 100)
          .padStart(2, "0")
          .replace(/0$/, "")}`
      : ""
  }`;

describe("invoices and payments in a browser", () => {
  const browser = usePage();
  let page;
  let token;
  beforeEach(() => ({ page } = browser));

  async function open(account) {
    await stubPrintDialog(page);
    token = await browser.open("/app/finance", account);
    await page.getByRole("heading", { name: "Estimates", level: 2 }).waitFor();
  }

  const read = async (path) => (await apiGet(`${BASE}${path}`, token)).json();
  const basement = async () => (await read("/estimates")).find((estimate) => estimate.snapshot.title === "Basement finish");
  const invoicesOf = async (estimateId) => (await read("/invoices")).filter((invoice) => invoice.estimate_id === estimateId);
  const tab = (name) =>
    page.getByRole("navigation", { name: "Estimating workspace" }).getByRole("button", { name, exact: true }).click();
  const notice = (text) => page.getByRole("status").filter({ hasText: text });
  const field = (role, name) => page.getByRole(role, { name, exact: true });
  const payments = () =>
    page.locator("section", { has: page.getByRole("heading", { name: "Payments", level: 2 }) }).getByRole("listitem");
  const invoiceEntry = (id) =>
    page.locator("details").filter({ has: page.getByRole("heading", { name: `INV-${id} · ${CUSTOMER}`, exact: true }) });

  /** Issues the open form and answers the new invoice's id from the notice. */
  async function issue() {
    await page.getByRole("button", { name: "Issue invoice" }).click();
    // The form closes on success only: the notice read then is this invoice's.
    await page.getByRole("heading", { name: "Issue invoice" }).waitFor({ state: "hidden" });
    const shown = notice(/Invoice INV-\d+ issued\./);
    await shown.waitFor();
    return Number(/INV-(\d+)/.exec(await shown.innerText())[1]);
  }

  async function newInvoice(work, kind, amount) {
    await page.getByRole("button", { name: "New Invoice" }).click();
    await chooseOption(page, WORK_CHOICE, workLabel(work));
    await field("combobox", "Billing type").selectOption(kind);
    if (amount !== undefined) await field("spinbutton", "Invoice amount ($)").fill(amount);
  }

  it("bills an approved estimate in three invoices, collects, reverses, reads the histories and prints", async () => {
    await open(DEMO_OWNER);
    const work = await basement();
    const total = work.snapshot.totals.total_cents;

    await page.getByRole("button", { name: new RegExp(`^EST-${work.id} · Basement finish`) }).click();
    await page.getByRole("button", { name: "Create invoice" }).click();
    await page.getByRole("heading", { name: "Issue invoice" }).waitFor();
    assert.equal((await field("combobox", WORK_CHOICE).textContent()).trim(), workLabel(work));
    await page.getByText(`Approved ${dollars(total)} · Remaining to invoice ${dollars(total)}`).waitFor();
    await field("spinbutton", "Invoice amount ($)").fill("1000");
    const deposit = await issue();

    await newInvoice(work, "progress", "500.25");
    await page.getByText(`Remaining to invoice ${dollars(total - 100000)}`).waitFor();
    const progress = await issue();

    await newInvoice(work, "final");
    assert.equal(await field("spinbutton", "Invoice amount ($)").inputValue(), decimal(total - 150025));
    const final = await issue();
    const billed = await invoicesOf(work.id);
    assert.deepEqual(
      billed.map((invoice) => [invoice.id, invoice.kind, invoice.amount_cents]),
      [
        [deposit, "deposit", 100000],
        [progress, "progress", 50025],
        [final, "final", total - 150025],
      ],
    );

    // A payment inside the deposit invoice: the form stays, with the amount and reference cleared.
    await invoiceEntry(deposit).getByText("View Details").click();
    await invoiceEntry(deposit).getByRole("spinbutton", { name: "Payment ($)" }).fill("400");
    await invoiceEntry(deposit).getByRole("textbox", { name: "Reference / receipt" }).fill("Check 5521");
    await invoiceEntry(deposit).getByRole("button", { name: "Record Payment" }).click();
    await notice("Manual payment recorded.").waitFor();
    await invoiceEntry(deposit).getByText("Balance $600.00").waitFor();
    assert.equal(await invoiceEntry(deposit).getByRole("textbox", { name: "Reference / receipt" }).inputValue(), "");

    // A payment from the Payments tab pays the progress invoice off.
    await tab("Payments");
    await page.getByRole("button", { name: "Record Payment" }).click();
    await chooseOption(page, "Invoice", `INV-${progress} · ${CUSTOMER} · Balance $500.25`);
    await field("spinbutton", "Payment ($)").fill("500.25");
    await field("combobox", "Method").selectOption("cash");
    await field("textbox", "Reference / receipt").fill("Receipt 7");
    await page.getByRole("button", { name: "Record Payment" }).click();
    await notice("Manual payment recorded.").waitFor();
    const newest = payments().first();
    await newest.getByText(`${CUSTOMER} · INV-${progress}`).waitFor();

    // The cash payment was meant for another job: reversed with a reason, no prompt.
    await newest.locator("summary").first().click();
    await newest.getByText(/^Correct Payment #\d+ · \$500\.25$/).click();
    await newest.getByRole("textbox", { name: "Payment reversal reason" }).fill("Recorded against the wrong job");
    await newest.getByRole("button", { name: "Reverse Payment" }).click();
    await newest.getByText(/cash · Reversed/).waitFor();
    assert.equal(await newest.getByText(/^Correct Payment/).count(), 0);
    const [afterReversal] = (await read("/invoices")).filter((invoice) => invoice.id === progress);
    assert.deepEqual([afterReversal.paid_cents, afterReversal.balance_cents], [0, 50025]);

    // The invoice's history holds its issue, the payment and the reversal with its reason.
    await tab("Invoices");
    await invoiceEntry(progress).getByText("View Details").click();
    await invoiceEntry(progress).getByText("Payment & invoice history").click();
    const history = invoiceEntry(progress).locator("ol > li");
    assert.deepEqual(
      (await history.locator("strong").allInnerTexts()).map((text) => text.toLowerCase()),
      ["invoice issued", "payment recorded", "payment reversed"],
    );
    await history.nth(2).getByText("Recorded details").click();
    await history.nth(2).getByText("Recorded against the wrong job").waitFor();
    const businessHistory = (await read("/history")).filter((event) => event.invoice_id === progress).map((event) => event.kind);
    assert.deepEqual(businessHistory.sort(), ["invoice_issued", "payment_recorded", "payment_reversed"]);

    await invoiceEntry(final).getByText("View Details").click();
    await invoiceEntry(final).getByRole("button", { name: "Preview" }).click();
    const dialog = page.getByRole("dialog", { name: "Invoice Preview" });
    await dialog.getByRole("heading", { name: `Invoice INV-${final}` }).waitFor();
    await dialog
      .getByLabel("Invoice Amounts")
      .getByText(dollars(total - 150025))
      .first()
      .waitFor();
    await dialog.getByRole("button", { name: "Print / Save PDF" }).click();
    await dialog
      .getByRole("status")
      .filter({ hasText: "Print dialog closed. Check your saved PDF or printer status." })
      .waitFor();
    assert.equal(await printDialogOpenings(page), 1);
    assert.equal(await page.evaluate(() => document.title), `VELMORA Invoice INV-${final}`);
  });

  it("keeps one invoice and one payment per distinct form when answers are lost after the write, and keeps what was typed", async () => {
    await open(DEMO_OWNER);
    const work = await basement();
    await tab("Invoices");

    await injectFault({ path: `${BASE}/invoices`, method: "POST", mode: "drop" });
    await newInvoice(work, "deposit", "300");
    await page.getByText("Small Print", { exact: true }).first().click();
    await field("textbox", "Small Print").fill("Deposit due on signing.");
    await page.getByRole("button", { name: "Issue invoice" }).click();
    await page.getByRole("alert").filter({ hasText: "Unable to connect to VELMORA." }).waitFor();
    assert.equal((await field("combobox", WORK_CHOICE).textContent()).trim(), workLabel(work));
    assert.equal(await field("combobox", "Billing type").inputValue(), "deposit");
    assert.equal(await field("spinbutton", "Invoice amount ($)").inputValue(), "300");
    assert.equal(await field("textbox", "Small Print").inputValue(), "Deposit due on signing.");
    const deposit = await issue();
    assert.deepEqual(
      (await invoicesOf(work.id)).map((invoice) => [invoice.id, invoice.amount_cents, invoice.snapshot.small_print]),
      [[deposit, 30000, "Deposit due on signing."]],
    );
    const sent = (await receivedRequests(`${BASE}/invoices`))
      .filter((request) => request.method === "POST")
      .map((request) => request.body.request_key);
    assert.equal(sent.length, 2);
    assert.equal(sent[0], sent[1]);

    // Lost again, then edited: the stored form and the edited one are two invoices, no more.
    await injectFault({ path: `${BASE}/invoices`, method: "POST", mode: "drop" });
    await newInvoice(work, "progress", "200");
    await page.getByRole("button", { name: "Issue invoice" }).click();
    await page.getByRole("alert").filter({ hasText: "Unable to connect to VELMORA." }).waitFor();
    await field("spinbutton", "Invoice amount ($)").fill("250");
    await issue();
    assert.deepEqual(
      (await invoicesOf(work.id)).map((invoice) => invoice.amount_cents),
      [30000, 20000, 25000],
    );

    await injectFault({ path: `${BASE}/invoices/:id/payments`, method: "POST", mode: "drop" });
    await invoiceEntry(deposit).getByText("View Details").click();
    await invoiceEntry(deposit).getByRole("spinbutton", { name: "Payment ($)" }).fill("120");
    await invoiceEntry(deposit).getByRole("textbox", { name: "Reference / receipt" }).fill("Check 88");
    await invoiceEntry(deposit).getByRole("button", { name: "Record Payment" }).click();
    await page.getByRole("alert").filter({ hasText: "Unable to connect to VELMORA." }).waitFor();
    assert.equal(await invoiceEntry(deposit).getByRole("textbox", { name: "Reference / receipt" }).inputValue(), "Check 88");
    await invoiceEntry(deposit).getByRole("button", { name: "Record Payment" }).click();
    await notice("Manual payment recorded.").waitFor();
    const [paid] = (await invoicesOf(work.id)).filter((invoice) => invoice.id === deposit);
    assert.deepEqual(
      paid.history.filter((event) => event.kind === "payment_recorded").map((event) => event.detail.amount_cents),
      [12000],
    );
    await invoiceEntry(deposit).getByText("Balance $180.00").waitFor();
  });

  it("shows a finance reader the invoices, payments, histories and preview without a single write", async () => {
    await open(READER);
    const writes = [];
    page.on("request", (request) => {
      if (request.method() !== "GET" && request.url().includes("/api/v1/")) writes.push(`${request.method()} ${request.url()}`);
    });
    await tab("Invoices");
    await page.getByRole("heading", { name: "Invoices", level: 2 }).waitFor();
    assert.equal(await page.getByRole("button", { name: "New Invoice" }).count(), 0);
    const first = page
      .locator("details")
      .filter({ has: page.getByRole("heading", { name: /^INV-\d+ · / }) })
      .first();
    await first.getByText("View Details").click();
    await first.getByText("Payment & invoice history").click();
    await first.getByText("invoice issued").waitFor();
    assert.equal(await first.getByRole("button", { name: "Record Payment" }).count(), 0);
    assert.equal(await first.getByText(/^Correct Payment/).count(), 0);
    await first.getByRole("button", { name: "Preview" }).click();
    await page.getByRole("dialog", { name: "Invoice Preview" }).getByText("Prepared with VELMORA").waitFor();
    await page.getByRole("dialog", { name: "Invoice Preview" }).getByRole("button", { name: "Close" }).click();

    await tab("Payments");
    await page
      .getByText(/ · Reversed/)
      .first()
      .waitFor();
    assert.equal(await page.getByRole("button", { name: "Record Payment" }).count(), 0);
    await payments().first().locator("summary").click();
    await page
      .getByText(/^Reference: /)
      .first()
      .waitFor();
    assert.equal(await page.getByText(/^Correct Payment/).count(), 0);
    assert.deepEqual(writes, []);
  });
});
