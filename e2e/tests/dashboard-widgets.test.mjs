// The Overview's widget contents in a browser, against the stand-in: the
// owner's figures as the service computes them, one failing read that leaves
// the other widgets their figures, and the review of submitted reports.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { apiOk, apiSignIn, DEMO_OWNER, injectFault } from "../support/service.mjs";

const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };

const card = (page, title) => page.locator(`[data-dashboard-grid] article[aria-label="${title}"]`);

/** The value under a tile's label inside a card. */
const tile = (page, title, label) => card(page, title).locator("dl > div", { hasText: label }).locator("dd");

/** Today in the primary business's zone, as the dashboard reckons it. */
async function dashboardToday(token) {
  const list = await apiOk("GET", "/businesses", token);
  const business = list.businesses.find((entry) => entry.id === list.primary_business_id) ?? list.businesses[0];
  return new Intl.DateTimeFormat("en-CA", { timeZone: business?.timezone || "America/Denver" }).format(new Date());
}

describe("overview widgets", () => {
  const browser = usePage({ fresh: "file", signIn: DEMO_OWNER });

  it("shows the owner the service's figures in every summary widget", async () => {
    const { page } = browser;
    const today = await dashboardToday(browser.token);
    const [intelligence, agenda, items, reservations] = await Promise.all([
      apiOk("GET", "/intelligence", browser.token),
      apiOk("GET", `/calendar/agenda?day=${today}`, browser.token),
      apiOk("GET", "/command-center/items?all_businesses=true", browser.token),
      apiOk("GET", `/calendar/equipment-reservations?start=${today}`, browser.token),
    ]);
    await page.goto("/app");

    const active = intelligence.business_health.metrics.find((metric) => metric.label === "Active Projects")?.value ?? "0";
    await tile(page, "Projects", "Active Projects")
      .filter({ hasText: new RegExp(`^${active}$`) })
      .waitFor();

    const due = agenda.upcoming_maintenance.filter((entry) => entry.is_due);
    const inspections = due.filter((entry) => /inspect/i.test(entry.service_item)).length;
    assert.ok(due.length > inspections && inspections > 0, "the seed has due maintenance and inspections today");
    await tile(page, "Equipment", "Inspection Due")
      .filter({ hasText: new RegExp(`^${inspections}$`) })
      .waitFor();
    assert.equal(await tile(page, "Equipment", "Maintenance Due").textContent(), String(due.length - inspections));
    assert.equal(
      await tile(page, "Equipment", "Active / Upcoming").textContent(),
      String(new Set(reservations.map((entry) => entry.equipment_id)).size),
    );

    const [visit] = agenda.subcontractor_schedules;
    assert.ok(visit, "the seed has subcontractor visits today");
    await card(page, "Subcontractors").getByRole("button", { name: visit.subcontractor_name }).first().waitFor();
    await card(page, "Subcontractors").getByText(visit.project_name).first().waitFor();

    assert.ok(agenda.calendar_events.length > 0, "the seed has calendar items today");
    await card(page, "Calendar").getByRole("button", { name: agenda.calendar_events[0].title }).first().waitFor();

    const focus = items.filter((item) => item.section === "today");
    assert.ok(focus.length > 0, "the seed has focus items");
    await tile(page, "Command Center Priorities", "Focus")
      .filter({ hasText: new RegExp(`^${Math.min(6, focus.length)}$`) })
      .waitFor();
    await card(page, "Command Center Priorities").getByRole("button", { name: focus[0].title }).first().waitFor();

    const risks = intelligence.upcoming_risks.items;
    assert.ok(risks.length > 0, "the seed has risks");
    await card(page, "Risks").getByRole("button", { name: risks[0].title }).first().click();
    await page.waitForURL((url) => url.pathname !== "/app");
  });

  it("says only in the projects list that the agenda failed, while the other widgets keep their figures", async () => {
    const { page } = browser;
    await injectFault({ path: "/calendar/agenda", mode: "respond", status: 500, body: { detail: "Agenda down" }, times: 0 });
    const intelligence = await apiOk("GET", "/intelligence", browser.token);
    await page.goto("/app");
    await card(page, "Projects").getByRole("alert").filter({ hasText: "Scheduled project work could not load." }).waitFor();
    await card(page, "Calendar").getByText("No calendar items today.").waitFor();
    await card(page, "Risks").getByRole("button", { name: intelligence.upcoming_risks.items[0].title }).first().waitFor();
  });

  it("lists due follow-ups and the crew on the clock, and a reviewed report leaves the list", async () => {
    const { page } = browser;
    const [crew, reports] = await Promise.all([
      apiOk("GET", "/overview/employees", browser.token),
      apiOk("GET", "/overview/reports", browser.token),
    ]);
    assert.ok(crew.length > 0 && reports.length > 1, "the seed has open shifts and reports awaiting review");
    await page.goto("/app");
    await card(page, "Employees").getByRole("button", { name: crew[0].employee_name }).first().waitFor();
    await card(page, "Lead Follow-Ups").getByRole("button").first().waitFor();

    const list = card(page, "Reports");
    const [first] = reports;
    await list.getByRole("button", { name: first.title }).first().click();
    const dialog = page.getByRole("dialog", { name: "Review Report" });
    await dialog.getByText("Marking reviewed clears this report from your Overview. It stays saved in Forms.").waitFor();
    await dialog.getByRole("button", { name: "Mark Reviewed" }).click();
    await dialog.waitFor({ state: "detached" });
    // A long list draws only some rows; each drawn row tells the size of the whole.
    await page.waitForFunction((count) => {
      const rows = document.querySelectorAll('[data-dashboard-grid] article[aria-label="Reports"] li');
      return Number(rows[0]?.getAttribute("aria-setsize") ?? rows.length) === count;
    }, reports.length - 1);
    assert.ok(!(await apiOk("GET", "/overview/reports", browser.token)).some((entry) => entry.id === first.id));
  });

  it("scrolls a long follow-up list that draws only the rows near its view, by scrolling and by keyboard, and opens its last row", async () => {
    const { page } = browser;
    await page.goto("/app");
    const follow = card(page, "Lead Follow-Ups");
    const rows = follow.getByRole("listitem");
    await rows.first().waitFor();
    const total = Number(await rows.first().getAttribute("aria-setsize"));
    assert.ok(total > 40, `the seed has many follow-ups due (${total})`);
    const drawn = await rows.count();
    assert.ok(drawn > 10 && drawn < 40, `${drawn} of ${total} rows drawn`);
    const scroller = follow.getByRole("list").locator("xpath=..");
    const box = await scroller.evaluate((element) => ({ client: element.clientHeight, scroll: element.scrollHeight }));
    assert.ok(box.client < 1000 && box.scroll > box.client * 3, JSON.stringify(box));

    // Tabbing on from the first row reaches rows that were not drawn at first.
    await rows.first().getByRole("button").focus();
    for (let step = 0; step < drawn + 5; step += 1) await page.keyboard.press("Tab");
    const focused = await page.evaluate(() => document.activeElement?.closest("li")?.getAttribute("aria-posinset"));
    assert.equal(focused, String(drawn + 6));

    await scroller.evaluate((element) => element.scrollTo({ top: element.scrollHeight }));
    const last = follow.locator(`li[aria-posinset="${total}"]`);
    await last.waitFor();
    assert.ok((await rows.count()) < 40);
    await last.getByRole("button").click();
    await page.waitForURL((url) => url.pathname === "/app/leads" && url.searchParams.has("leadId"));
  });

  it("shows the service's refusal of a stale version in the review dialog", async () => {
    const { page } = browser;
    const [report] = await apiOk("GET", "/overview/reports", browser.token);
    await page.goto("/app");
    await card(page, "Reports").getByRole("button", { name: report.title }).first().click();
    const dialog = page.getByRole("dialog", { name: "Review Report" });
    const mark = dialog.getByRole("button", { name: "Mark Reviewed" });
    await mark.waitFor();
    await dialog.getByText("Marking reviewed clears this report", { exact: false }).waitFor();
    // Another manager reviews it meanwhile, which changes its version.
    const admin = await apiSignIn(ADMIN);
    const current = await apiOk("GET", `/overview/reports/${report.id}`, admin);
    await apiOk("POST", `/overview/reports/${report.id}/review`, admin, { version: current.version });
    await mark.click();
    await dialog.getByRole("alert").filter({ hasText: "This report changed since you opened it." }).waitFor();
    await dialog.getByRole("button", { name: "Close" }).last().click();
    await dialog.waitFor({ state: "detached" });
  });

  it("shows an administrator without the forms area the follow-ups and the crew, but not the reports", async () => {
    const users = await apiOk("GET", "/auth/users", browser.token);
    const admin = users.find((user) => user.email === ADMIN.email);
    await apiOk("PUT", `/auth/users/${admin.id}/permissions`, browser.token, { overrides: { forms: false } });
    const adminToken = await apiSignIn(ADMIN);
    const page = await browser.context.newPage();
    try {
      // The context signs each new tab in as the owner on its first load; this tab then continues as the administrator.
      await page.goto("/app");
      await page.evaluate((value) => window.sessionStorage.setItem("project-velmora-token", value), adminToken);
      await page.reload();
      await card(page, "Lead Follow-Ups").getByRole("button").first().waitFor();
      await card(page, "Employees").getByRole("button").first().waitFor();
      assert.equal(await card(page, "Reports").count(), 0);
    } finally {
      await page.close();
    }
  });
});
