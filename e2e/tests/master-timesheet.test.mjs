// The owner's master timesheet as a new owner would use it: the week and the
// month of today side by side, stepping through periods, failed reads retried
// one at a time (the week usable while the month still fails), a pay rate and a premium saved and
// both reports priced again, and the printed report (Chromium's PDF output
// under print media) holding the report alone on letter pages, a section's
// heading and caption never left at a page's end without their rows.
import { afterEach, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { printDialogOpenings, stubPrintDialog } from "../support/browser.mjs";
import { PAGE_MARGIN_PT, findPrinted, printedPages, pushDown } from "../support/printedPages.mjs";
import { usePage } from "../support/pageFixture.mjs";
import { eventually } from "../support/eventually.mjs";
import { apiGet, apiOk, apiSignIn, clearFaults, injectFault } from "../support/service.mjs";
import { chooseOption } from "../support/windowedSelect.mjs";

// Wednesday 9 December 2026, 10:00 in Denver (Summit Roofing Co.'s zone).
const NOW = "2026-12-09T17:00:00.000Z";
const PAYROLL = "Payroll by employee";
const EMPLOYEE_WC = "Employee WC totals and monthly class-code hours";
const CLASS_TOTALS = "Monthly class-code grand totals across all employees";
const DOLLARS = /^\$[\d,]+\.\d\d$/;

const getJson = async (path, token) => (await apiGet(path, token)).json();

describe("master timesheet", () => {
  const browser = usePage({ now: NOW, timezoneId: "America/Denver" });
  let page;
  beforeEach(async () => {
    ({ page } = browser);
    await page.clock.setFixedTime(new Date(NOW));
    await stubPrintDialog(page);
  });
  afterEach(() => assert.deepEqual(browser.pageErrors, []));

  async function openMaster() {
    await browser.open("/app/timesheets");
    await page.getByRole("table", { name: PAYROLL }).waitFor();
    await page.getByText(/Weeks run Monday–Sunday\.$/).waitFor();
  }

  /** The cells' texts of a table's rows, header and footer included. */
  const rowsOf = (caption) =>
    page
      .getByRole("table", { name: caption })
      .evaluate((table) => [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent)));
  /** The toolbar's period line ("Week: …" or "Month: …"), shown on screen. */
  const periodShown = (text) => page.getByText(text, { exact: true }).waitFor();
  const printButton = () => page.getByRole("button", { name: "Print / Save PDF" });

  it("steps through periods and retries failed reads, the week usable while the month still fails", async () => {
    await openMaster();
    await periodShown("Week: Dec 7, 2026 – Dec 13, 2026");
    await periodShown("Month: December 2026");
    const payroll = await rowsOf(PAYROLL);
    assert.deepEqual(payroll[0], ["Employee", "Weekly Hours", "Weekly Pay", "Monthly Hours", "Monthly Pay"]);
    assert.ok(payroll.length > 10, "the seeded crew is listed");
    assert.ok(
      payroll.some((row) => row[2] === "Rate Needed"),
      "a worker without a pay rate",
    );
    await page.getByText(/^Add the missing effective-dated rates\./).waitFor();

    await page.getByRole("button", { name: "Previous Period" }).click();
    await periodShown("Week: Nov 30, 2026 – Dec 6, 2026");
    await page.getByRole("combobox", { name: "Period" }).selectOption("Monthly");
    await page.getByRole("button", { name: "Previous Period" }).click();
    await periodShown("Month: October 2026");
    await periodShown("Week: Sep 28, 2026 – Oct 4, 2026");
    // Nothing was recorded that far back.
    await page.getByRole("table", { name: PAYROLL }).getByText("No employees or time recorded for this period.").waitFor();
    await page.getByRole("button", { name: "Current Month" }).click();
    await periodShown("Month: December 2026");

    // Both reads of another date fail (and their automatic second tries too).
    await injectFault({ path: "/timekeeping/master", mode: "respond", status: 503, body: { detail: "Busy" }, times: 0 });
    await page.getByLabel("Select Date").fill("2026-11-18");
    const weekAlert = page.getByRole("alert").filter({ hasText: "Weekly totals unavailable." });
    const monthAlert = page.getByRole("alert").filter({ hasText: "Monthly totals unavailable." });
    await weekAlert.waitFor();
    await monthAlert.waitFor();
    assert.equal(await printButton().isDisabled(), true);

    // The week comes back alone; the month keeps its alert and its cells wait.
    await clearFaults();
    await weekAlert.getByRole("button", { name: "Retry Weekly Totals" }).click();
    await weekAlert.waitFor({ state: "detached" });
    await periodShown("Week: Nov 16, 2026 – Nov 22, 2026");
    const weekOnly = await rowsOf(PAYROLL);
    assert.ok(weekOnly.length > 10);
    assert.ok(
      weekOnly.slice(1).every((row) => DOLLARS.test(row[2]) || row[2] === "Rate Needed"),
      "weekly pay shows",
    );
    assert.ok(
      weekOnly.slice(1).every((row) => row[3] === "—" && row[4] === "—"),
      "monthly cells wait",
    );
    assert.equal(await monthAlert.isVisible(), true);
    assert.equal(await printButton().isDisabled(), true);

    await monthAlert.getByRole("button", { name: "Retry Monthly Totals" }).click();
    await monthAlert.waitFor({ state: "detached" });
    await page.getByRole("table", { name: CLASS_TOTALS }).waitFor();
    assert.ok(
      (await rowsOf(PAYROLL)).slice(1).every((row) => row[3] !== "—"),
      "the month shows again",
    );
    await printButton().click();
    assert.equal(await printDialogOpenings(page), 1);
  });

  it("saves a pay rate and a premium, and both reports are priced again", async () => {
    const token = await apiSignIn();
    const week = await getJson("/timekeeping/master?business_id=2&period=week&start=2026-12-07", token);
    const unpaid = week.people.find((person) => person.payroll_cents === null && person.seconds > 0);
    const codes = await getJson("/timekeeping/class-codes?business_id=2&include_inactive=true", token);
    const clerical = codes.find((code) => code.code === "8810");
    const month = await getJson("/timekeeping/master?business_id=2&period=month&start=2026-12-01", token);
    const paid = month.people.find(
      (person) =>
        person.payroll_cents !== null &&
        person.class_totals.some((entry) => entry.id === clerical.id && entry.comp_cents === null),
    );
    assert.ok(unpaid && paid, "the seed has a worker without pay and paid clerical hours without a premium");

    await openMaster();
    const payRow = page
      .getByRole("table", { name: PAYROLL })
      .getByRole("row")
      .filter({ has: page.getByRole("rowheader", { name: unpaid.name, exact: true }) });
    assert.equal(await payRow.getByRole("cell").nth(1).textContent(), "Rate Needed");

    await page.getByRole("button", { name: "Rates" }).click();
    const panel = page.getByRole("region", { name: "Pay & Workers’ Comp Rates" });
    await panel.getByText("Rate History").waitFor();
    await chooseOption(panel, "Employee", unpaid.name);
    await panel.getByRole("spinbutton", { name: "Hourly Pay ($)" }).fill("31.25");
    await panel.getByLabel("Effective Date").fill("2026-01-01");
    await panel.getByRole("button", { name: "Save Rate" }).click();
    await panel.getByRole("status").filter({ hasText: "Rate Saved" }).waitFor();
    await payRow.getByRole("cell").nth(1).filter({ hasText: DOLLARS }).waitFor();
    await payRow.getByRole("cell").nth(3).filter({ hasText: DOLLARS }).waitFor();
    await panel.getByText("Rate History").click();
    await panel
      .getByRole("listitem")
      .first()
      .filter({ hasText: `${unpaid.name} · $31.25 / Hour · From 2026-01-01` })
      .waitFor();

    // The paid worker's clerical premium this month, read from the row under their name.
    const clericalCell = () =>
      page.getByRole("table", { name: EMPLOYEE_WC }).evaluate((table, name) => {
        const rows = [...table.tBodies].flatMap((body) => [...body.rows]);
        const group = rows.findIndex((row) => row.cells.length === 1 && row.cells[0].textContent.startsWith(name));
        const row = rows.slice(group + 1).find((entry) => entry.cells.length === 1 || entry.cells[0].textContent === "8810");
        return row.cells[3].textContent;
      }, paid.name);
    assert.equal(await clericalCell(), "Rate Needed");
    await panel.getByRole("combobox", { name: "Rate Type" }).selectOption({ label: "Workers’ Comp Per $100 Payroll" });
    await panel.getByRole("combobox", { name: "Class Code" }).selectOption({ label: `8810 — ${clerical.description}` });
    await panel.getByRole("spinbutton", { name: "Premium Per $100 ($)" }).fill("2.125");
    await panel.getByLabel("Effective Date").fill("2026-01-01");
    await panel.getByRole("button", { name: "Save Rate" }).click();
    await panel.getByRole("listitem").first().filter({ hasText: "8810 · $2.125 / $100 Payroll · From 2026-01-01" }).waitFor();
    await eventually(clericalCell, (text) => DOLLARS.test(text), { timeoutMs: 30_000, message: "the clerical premium priced" });
  });

  it("prints the report alone, in print type, on letter pages with repeated headers", async () => {
    await openMaster();
    await page.getByRole("table", { name: CLASS_TOTALS }).waitFor();
    await page.getByRole("button", { name: "Rates" }).click();
    await page.getByRole("region", { name: "Pay & Workers’ Comp Rates" }).waitFor();
    await page.emulateMedia({ media: "print" });
    const styles = await page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      const report = style(".timesheet-print-report");
      const section = style(".timesheet-print-report section");
      const cell = style(".timesheet-print-report td");
      const visible = (element) => element.getClientRects().length > 0;
      return {
        font: [report.fontFamily, report.fontSize, report.lineHeight, report.color],
        section: [section.borderTopStyle, section.marginBottom],
        cell: [
          cell.paddingTop,
          style(".timesheet-print-report table").borderCollapse,
          style(".timesheet-print-report tbody tr").breakInside,
        ],
        heading: visible(document.querySelector(".timesheet-print-report header")),
        hidden: ["nav", "#timesheet-rates", "select", "button"].map((selector) =>
          [...document.querySelectorAll(selector)].some(visible),
        ),
      };
    });
    assert.deepEqual(styles.font, ["Arial, sans-serif", "13.3333px", "18.6667px", "rgb(17, 17, 17)"]);
    assert.deepEqual(styles.section, ["solid", "16px"]);
    assert.deepEqual(styles.cell, ["6.66667px", "collapse", "avoid"]);
    assert.equal(styles.heading, true);
    assert.deepEqual(styles.hidden, [false, false, false, false], "navigation, rates, toolbar and buttons stay off the page");

    const pages = await printedPages(page);
    assert.ok(pages.length >= 2, "the crew's rows run over more than one page");
    assert.ok(
      pages.every((entry) => entry.width === 612 && entry.height === 792),
      "letter pages",
    );
    const texts = pages.map((entry) => entry.items.map((item) => item.text).join(" "));
    const all = texts.join(" ");
    assert.match(texts[0], /^Summit Roofing Co\. · Timesheet Week: Dec 7, 2026 – Dec 13, 2026 · Month: December 2026/);
    for (const absent of ["Print / Save PDF", "Pay & Workers’ Comp Rates", "Timesheet View", "Previous Period", "Workspace"])
      assert.ok(!all.includes(absent), absent);
    // 14 mm margins: nothing starts left of 39.7 points.
    assert.ok(
      pages.every((entry) => entry.items.every((item) => item.x >= 39)),
      "left margin",
    );
    // Header rows repeat on every page a table continues on; footers print once.
    const continued = texts.slice(1).filter((text) => !text.startsWith("Class Code Totals"));
    assert.ok(
      continued.some((text) => text.includes("Employee / Class Code Monthly Hours Weekly WC Monthly WC")),
      "the header repeats",
    );
    assert.equal(all.match(/Company Total/g).length, 2);
    assert.equal(all.match(/Grand Total/g).length, 1);
    await page.emulateMedia({ media: "screen" });
  });

  it("with a grown crew draws the rows near the window and still prints every employee", async () => {
    const token = await apiSignIn();
    await apiOk("POST", "/__test__/timekeeping/workforce", token, { employees: 150, days: 14 });
    const month = await getJson("/timekeeping/master?business_id=2&period=month&start=2026-12-01", token);
    const week = await getJson("/timekeeping/master?business_id=2&period=week&start=2026-12-07", token);
    // People by id (several share a name): each prints in the payroll table and as a workers' comp group.
    const people = new Map([...week.people, ...month.people].map((person) => [person.id, person.name]));
    assert.ok(people.size > 150, "the grown crew is reported");
    const expected = new Map();
    for (const name of people.values()) expected.set(name, (expected.get(name) ?? 0) + 2);
    await openMaster();
    const drawn = () =>
      page
        .getByRole("table", { name: PAYROLL })
        .evaluate((table) => /** @type {HTMLTableElement} */ (table).tBodies[0].querySelectorAll("th[scope=row]").length);
    assert.ok((await drawn()) < people.size / 2, "only the rows near the window are drawn");

    await page.emulateMedia({ media: "print" });
    const printed = (await printedPages(page)).flatMap((entry) => entry.items.map((item) => item.text));
    const counts = new Map();
    for (const text of printed) if (expected.has(text)) counts.set(text, (counts.get(text) ?? 0) + 1);
    assert.deepEqual(
      [...expected].filter(([name, times]) => (counts.get(name) ?? 0) < times),
      [],
      "every employee prints in both tables",
    );
    await page.emulateMedia({ media: "screen" });
    await eventually(drawn, (count) => count < people.size / 2, { message: "the window returns after printing" });
  });

  it("prints a section's heading and caption on the page of the section's first rows", async () => {
    await openMaster();
    await page.getByRole("table", { name: CLASS_TOTALS }).waitFor();
    const firstPerson = await page
      .getByRole("table", { name: EMPLOYEE_WC })
      .evaluate((table) => /** @type {HTMLTableElement} */ (table).tBodies[0].rows[0].cells[0].firstChild?.textContent ?? "");
    await page.emulateMedia({ media: "print" });
    const section = '.timesheet-print-report section[aria-label="Employee WC"]';
    const printed = async () => {
      const pages = await printedPages(page);
      const heading = findPrinted(pages, (text) => text === "Employee WC");
      const caption = findPrinted(pages, (text) => text === EMPLOYEE_WC, heading);
      const row = findPrinted(pages, (text) => text === firstPerson, caption);
      assert.ok(heading && caption && row, "the section prints");
      return { heading, caption, row };
    };
    // The section moves down its page until only `room` points are left below its heading's line: room for
    // the heading and caption alone, then for them and some of the rows.
    const free = (await printed()).heading.y - PAGE_MARGIN_PT;
    for (const room of [30, 55, 80]) {
      await pushDown(page, section, free - room);
      const { heading, caption, row } = await printed();
      assert.deepEqual([caption.page, row.page], [heading.page, heading.page], `${room} pt left below the heading`);
    }
    await pushDown(page, section, null);
    await page.emulateMedia({ media: "screen" });
  });
});
