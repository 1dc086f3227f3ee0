// The calendar's main road: month, week and day views and moving between dates,
// workspace filters remembered for this account and not for another, a day's
// agenda, task and lead chips, reminder links of this user and of another, a
// reminder's toast, and
// the stacked layout of a narrow window.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { fireReminder } from "../support/service.mjs";
import { SEEDED_REMINDERS } from "../../local-service/src/store/seed/calendar.mjs";

const ADMIN = { email: "avery.admin@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };

describe("calendar page", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function openCalendar(target = page, path = "/app/calendar") {
    await target.goto(path);
    await target.getByRole("heading", { name: "Calendar", exact: true }).waitFor();
  }
  const title = (target = page) => target.locator("section[aria-label='Calendar'] h2").textContent();
  const workspaceButton = (target = page) => target.getByRole("button", { name: /^Workspace: / });

  it("moves between views and dates, keeps the filters per account and opens chips", async () => {
    await browser.signIn();
    await openCalendar();
    await workspaceButton().click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Select All" }).click();
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Workspace: All Workspaces" }).waitFor();
    const month = await title();
    assert.match(month, /^[A-Z][a-z]+ \d{4}$/);
    await page.locator("[data-calendar-task-id]").first().waitFor();

    await page.getByRole("button", { name: "Next" }).click();
    assert.notEqual(await title(), month);
    await page.getByRole("button", { name: "Today" }).click();
    assert.equal(await title(), month);
    await page.getByRole("button", { name: "week", exact: true }).click();
    assert.match(await title(), / - /);
    assert.equal(await page.locator("[data-calendar-date]").count(), 7);
    await page.getByRole("button", { name: "day", exact: true }).click();
    await page.getByRole("heading", { name: "All Day" }).waitFor();
    await page.getByRole("button", { name: "month", exact: true }).click();
    assert.ok((await page.locator("[data-calendar-date]").count()) >= 28);

    // The agenda follows the chosen day.
    const cell = page.locator("[data-calendar-date]").nth(10);
    const cellName = await cell.getByRole("button", { name: /^View agenda for / }).getAttribute("aria-label");
    // On its day number: the seed's project task bars can cross the middle of a day.
    await cell.click({ position: { x: 16, y: 16 } });
    const agenda = page.getByRole("region", { name: "Daily Agenda" });
    await agenda.getByText(cellName.replace("View agenda for ", ""), { exact: true }).waitFor();

    // Filters survive a reload for this account and do not reach another.
    await workspaceButton().click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Clear" }).click();
    await page.getByRole("button", { name: "Workspace: None" }).waitFor();
    assert.equal(await page.locator("[data-calendar-task-id]").count(), 0);
    await page.reload();
    await page.getByRole("button", { name: "Workspace: None" }).waitFor();
    const other = await browser.openTab(ADMIN);
    await openCalendar(other);
    assert.notEqual(await workspaceButton(other).getAttribute("aria-label"), "Workspace: None");

    // A task chip opens the project with its task, a lead chip the lead.
    await workspaceButton().click();
    await page.getByRole("group", { name: "Workspace choices" }).getByRole("button", { name: "Select All" }).click();
    await page.keyboard.press("Escape");
    const taskButton = page
      .locator("[data-calendar-task-id]")
      .first()
      .getByRole("button", { name: /^Open project task / });
    await taskButton.click();
    await page.waitForURL(/\/app\/projects\?projectId=\d+&taskId=\d+$/);
    await page.goBack();
    await page.getByRole("button", { name: /^↗ / }).first().click();
    await page.waitForURL(/\/app\/leads\?leadId=\d+$/);
    assert.deepEqual(browser.pageErrors, []);
  });

  it("follows a reminder link of the signed-in user and refuses another user's", async () => {
    await browser.signIn();
    await openCalendar(page, `/app/calendar?reminderId=${SEEDED_REMINDERS.ownerDay}`);
    await page.getByRole("button", { name: "day", pressed: true }).waitFor();
    await page.getByRole("heading", { name: "All Day" }).waitFor();
    await openCalendar(page, `/app/calendar?reminderId=${SEEDED_REMINDERS.adminEvent}`);
    await page
      .getByRole("alert")
      .filter({ hasText: "This calendar reminder is not available for the signed-in account." })
      .waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("with notifications on, a reminder that falls due shows a toast that opens its day", async () => {
    await browser.context.grantPermissions(["notifications"]);
    await browser.signIn();
    await openCalendar();
    const reminderId = await fireReminder({ date: "2027-01-15", text: "Order the trusses" });
    // Switching on polls at once; the first answer holds the last minutes' reminders.
    await page.getByRole("button", { name: "Enable Notifications" }).click();
    await page.getByRole("button", { name: "Order the trusses · Open" }).click();
    await page.waitForURL((url) => url.search === `?reminderId=${reminderId}`);
    await page.getByRole("button", { name: "day", pressed: true }).waitFor();
    await page.locator("section[aria-label='Calendar'] h2", { hasText: "Jan 15, 2027" }).waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("stacks the agenda below the calendar in a window narrower than 1280 pixels", async () => {
    await browser.signIn();
    await page.setViewportSize({ width: 1100, height: 900 });
    await openCalendar();
    const calendarBox = await page.locator("section[aria-label='Calendar']").boundingBox();
    const sideBox = await page.getByRole("complementary", { name: "Calendar side column" }).boundingBox();
    assert.ok(sideBox.y >= calendarBox.y + calendarBox.height, "the side column sits below the calendar");
    await page.setViewportSize({ width: 1440, height: 900 });
    const wideSide = await page.getByRole("complementary", { name: "Calendar side column" }).boundingBox();
    assert.ok(wideSide.x > calendarBox.x + 200, "the side column sits beside the calendar");
  });
});
