// An administrator writes a supplier-priced estimate for one of the business's
// projects and watches the total follow the typing, saves it, meets a save refused
// because someone else changed it meanwhile (the typed draft stays), records the
// customer's approval, creates a revision and a change order, and previews and
// prints the customer document (the browser's print dialog stubbed), its heading
// never printed at a page's end without the first lines. A finance reader previews
// an estimate without a single write.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { printDialogOpenings, stubPrintDialog } from "../support/browser.mjs";
import { PAGE_MARGIN_PT, findPrinted, printedPages, pushDown } from "../support/printedPages.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, DEMO_OWNER } from "../support/service.mjs";
import { chooseOption } from "../support/windowedSelect.mjs";

const READER = { email: "eli.employee@velmora.test", password: DEMO_OWNER.password };
const BUSINESS = 2;
const dollars = (cents) => `$${(cents / 100).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;

async function projectsOf(token) {
  const response = await fetch(`${API_BASE_URL}/field-notes/projects?business_id=${BUSINESS}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return (await response.json()).filter((project) => project.business_id === BUSINESS);
}

async function api(method, path, token, body) {
  const response = await fetch(`${API_BASE_URL}/finance/businesses/${BUSINESS}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body ? { "Content-Type": "application/json" } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  return { status: response.status, json: response.status === 204 ? null : await response.json() };
}

describe("estimates in a browser", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function open(account) {
    await stubPrintDialog(page);
    const token = await browser.open("/app/finance", account);
    await page.getByRole("navigation", { name: "Estimating workspace" }).waitFor();
    await page.getByRole("heading", { name: "Estimates", level: 2 }).waitFor();
    return token;
  }

  const notice = (text) => page.getByRole("status").filter({ hasText: text });
  const heading = (name) => page.getByRole("heading", { name, exact: true });
  const estimateId = async () => Number(/(\d+)$/.exec(await page.locator("fieldset h2").first().innerText())[1]);

  it("writes, saves, approves, revises, extends and prints an estimate", async () => {
    const token = await open(DEMO_OWNER);
    const studs = (await api("GET", "/products", token)).json.filter(
      (product) => product.unit === "each" && product.equivalence_key === "2X4-8-SPF",
    );
    const lowest = Math.min(...studs.map((product) => product.price_cents));

    await page.getByRole("button", { name: "New Estimate" }).click();
    await heading("New estimate").waitFor();
    await page.getByRole("textbox", { name: "Estimate title", exact: true }).fill("Garage shelving");
    await page.getByRole("textbox", { name: "Customer", exact: true }).fill("Dale Whitaker");
    // The project choice opens on "No project" with the business's first projects drawn below it.
    const [site] = await projectsOf(token);
    const project = page.getByRole("combobox", { name: "Project (optional)" });
    assert.equal(await project.innerText(), "No project");
    await project.click();
    await page.getByRole("listbox", { name: "Project (optional)" }).getByRole("option", { name: site.name, exact: true }).click();
    assert.equal(await project.innerText(), site.name);
    await page.getByRole("textbox", { name: "Line 1 description" }).fill("Studs");
    await page.getByRole("spinbutton", { name: "Line 1 quantity" }).fill("10");
    await page.getByText("Supplier Tools").click();
    await page.getByRole("textbox", { name: "Line 1 specification key" }).fill("2x4-8-spf");
    await chooseOption(page, "Line 1 pricing", "Use Estimate Strategy");
    await page.getByRole("button", { name: "Add Line Item" }).click();
    await page.getByRole("textbox", { name: "Line 2 description" }).fill("Shelf install");
    await page.getByRole("spinbutton", { name: "Line 2 quantity" }).fill("4");
    await page.getByRole("spinbutton", { name: "Line 2 unit cost" }).fill("65");
    // Profit is off and tax 0 % in a new draft: the total is the lines' cost, priced by the stand-in.
    await page.waitForFunction(
      (expected) => document.querySelector('[aria-label="Estimate Calculation"] > div:last-child dd')?.textContent === expected,
      dollars(10 * lowest + 26000),
    );
    assert.equal(await page.getByRole("spinbutton", { name: "Line 1 unit cost" }).count(), 0);

    await page.getByRole("button", { name: "Save", exact: true }).click();
    await notice("Estimate saved.").waitFor();
    const id = await estimateId();
    await heading(`Estimate EST-${id}`).waitFor();

    // Someone else saves the estimate meanwhile: this page's save is refused and its draft stays.
    const stored = (await api("GET", "/estimates", token)).json.find((estimate) => estimate.id === id);
    assert.equal(stored.snapshot.project_id, site.id);
    const { expected_version: _version, totals: _totals, missing_lines: _missing, ...fields } = stored.snapshot;
    const draft = {
      ...fields,
      expected_version: stored.version,
      lines: stored.snapshot.lines.map(
        ({ kind, description, quantity, unit, unit_price, taxable, source, equivalence_key, product_id }) => ({
          kind,
          description,
          quantity,
          unit,
          unit_price,
          taxable,
          source,
          equivalence_key,
          product_id,
        }),
      ),
    };
    assert.equal((await api("PUT", `/estimates/${id}`, token, { ...draft, customer: "Dale W." })).status, 200);
    await page.getByRole("textbox", { name: "Estimate title", exact: true }).fill("Garage shelving and hooks");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByRole("alert").filter({ hasText: "This estimate was changed by someone else." }).waitFor();
    assert.equal(
      await page.getByRole("textbox", { name: "Estimate title", exact: true }).inputValue(),
      "Garage shelving and hooks",
    );

    // Leaving asks before the refused draft is dropped; then, as the message says, a reload
    // brings the other save, and the fresh version is approved.
    await page.getByRole("button", { name: "Back To Estimates" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Confirm" }).click();
    await page.reload();
    await page.getByRole("button", { name: new RegExp(`^EST-${id} · Garage shelving`) }).click();
    assert.equal(await page.getByRole("textbox", { name: "Customer", exact: true }).inputValue(), "Dale W.");
    await page.getByText("Customer Approval", { exact: true }).click();
    await page.getByRole("textbox", { name: "Customer approval name" }).fill("Dale Whitaker");
    await page.getByRole("textbox", { name: "Approval reference / evidence" }).fill("Signed copy");
    await page.getByRole("button", { name: "Record customer approval" }).click();
    await notice("Approval recorded. Prices are frozen.").waitFor();
    await page.getByText(/^Approved price snapshot\./).waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Estimate title", exact: true }).isDisabled(), true);

    await page.getByRole("button", { name: "Create revision" }).click();
    await page.waitForFunction((approved) => !document.querySelector("fieldset h2")?.textContent?.endsWith(`-${approved}`), id);
    const revision = await estimateId();
    assert.notEqual(revision, id);

    await page.getByRole("button", { name: "Back To Estimates" }).click();
    await page
      .getByRole("button", { name: `from EST-${id}` })
      .first()
      .waitFor();
    await page.getByRole("button", { name: new RegExp(`^EST-${id} · `) }).click();
    await page.getByRole("button", { name: "New change order" }).click();
    await heading(`New change order for EST-${id}`).waitFor();
    await page.getByRole("textbox", { name: "Line 1 description" }).fill("Extra bracket row");
    await page.getByRole("spinbutton", { name: "Line 1 unit cost" }).fill("80");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await notice("Estimate saved.").waitFor();
    const order = await estimateId();
    await heading(`Change Order CO-${order}`).waitFor();

    await page.getByRole("button", { name: "Preview", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Estimate Preview" });
    await dialog.getByRole("heading", { name: `Change Order CO-${order}` }).waitFor();
    await dialog.getByText("Extra bracket row").waitFor();
    await dialog.getByRole("button", { name: "Print / Save PDF" }).click();
    await dialog
      .getByRole("status")
      .filter({ hasText: "Print dialog closed. Check your saved PDF or printer status." })
      .waitFor();
    assert.equal(await printDialogOpenings(page), 1);
    assert.equal(await page.evaluate(() => document.title), `VELMORA Estimate EST-${order}`);
    assert.equal(await page.locator("body > .finance-print-root .finance-document").count(), 1);
    await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
    assert.equal(await page.locator(".finance-print-root").count(), 0);
    assert.notEqual(await page.evaluate(() => document.title), `VELMORA Estimate EST-${order}`);
  });

  it("lets a finance reader open and preview estimates without a single write", async () => {
    await open(READER);
    const writes = [];
    page.on("request", (request) => {
      if (request.method() !== "GET" && request.url().includes("/api/v1/")) writes.push(`${request.method()} ${request.url()}`);
    });
    assert.equal(await page.getByRole("button", { name: "New Estimate" }).count(), 0);
    await page
      .getByRole("button", { name: /^EST-\d+ · Kitchen remodel/ })
      .first()
      .click();
    await page.getByRole("button", { name: "Preview", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Estimate Preview" });
    await dialog.getByText("Prepared with VELMORA").waitFor();
    assert.equal(await page.getByRole("button", { name: "Save", exact: true }).count(), 0);
    assert.equal(await page.getByRole("button", { name: "Record customer approval" }).count(), 0);
    await page.waitForTimeout(500);
    assert.deepEqual(writes, []);
  });

  it("prints the document's heading on the page of the line table's first rows", async () => {
    await open(DEMO_OWNER);
    await page
      .getByRole("button", { name: /^EST-\d+ · Kitchen remodel/ })
      .first()
      .click();
    await page.getByRole("button", { name: "Preview", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Estimate Preview" });
    await dialog.getByText("Prepared with VELMORA").waitFor();
    // Each PDF output ends with an "afterprint" event, which would take the print root away after the first
    // printing: a listener that runs before the root's own (registered first) keeps it for the next.
    await page.evaluate(() => window.addEventListener("afterprint", (event) => event.stopImmediatePropagation()));
    await dialog.getByRole("button", { name: "Print / Save PDF" }).click();
    await page.locator("body > .finance-print-root .finance-document").waitFor({ state: "attached" });
    const { title, firstLine } = await page.evaluate(() => ({
      title: document.querySelector(".finance-print-root h3")?.textContent ?? "",
      firstLine: document.querySelector(".finance-print-root .finance-lines tbody td")?.textContent ?? "",
    }));
    await page.emulateMedia({ media: "print" });
    const printed = async () => {
      const pages = await printedPages(page);
      const heading = findPrinted(pages, (text) => text === title);
      // A long description may print over several lines: its first run begins it.
      const line = findPrinted(pages, (text) => text.length > 3 && firstLine.startsWith(text), heading);
      assert.ok(heading && line, "the document prints");
      return { heading, line };
    };
    // The document moves down its page until only `room` points are left below its heading's line.
    const free = (await printed()).heading.y - PAGE_MARGIN_PT;
    for (const room of [30, 60, 90]) {
      await pushDown(page, ".finance-print-root .print-keep-with-next", free - room);
      const { heading, line } = await printed();
      assert.equal(line.page, heading.page, `${room} pt left below the heading`);
    }
    await page.emulateMedia({ media: "screen" });
  });
});
