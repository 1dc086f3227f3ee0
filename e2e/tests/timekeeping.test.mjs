// A crew member clocks in and out on a job site with the position allowed and
// then refused, a double press sends one punch, a failed punch keeps its note;
// an administrator corrects a shift in Daily Timesheets and reads its history,
// and a refused correction keeps what was typed. Both sides agree on "today":
// the stand-in is reset to a Wednesday morning and the page's clock shows it.
import { afterEach, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import {
  API_BASE_URL,
  DEMO_MEMBER,
  DEMO_OWNER,
  SERVICE_URL,
  apiSignIn,
  injectFault,
  receivedRequests,
} from "../support/service.mjs";
import { chooseOption } from "../support/windowedSelect.mjs";

// Wednesday 9 December 2026, 10:00 in Denver (Summit Roofing Co.'s zone).
const NOW = "2026-12-09T17:00:00.000Z";
const ADMIN = { email: "avery.admin@velmora.test", password: DEMO_OWNER.password };

async function apiGet(path, account) {
  const token = await apiSignIn(account);
  const response = await fetch(`${API_BASE_URL}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  return response.json();
}

describe("time clock and timesheets", () => {
  // The device's zone is Denver's, as the crew's business is.
  const browser = usePage({ now: NOW, timezoneId: "America/Denver" });
  let page;
  beforeEach(async () => {
    ({ page } = browser);
    await browser.context.clearPermissions();
    await page.clock.setFixedTime(new Date(NOW));
  });
  afterEach(() => assert.deepEqual(browser.pageErrors, []));

  /** The crew's first job site with a position, as the service lists it. */
  async function crewSite() {
    const projects = await apiGet("/timekeeping/projects", DEMO_MEMBER);
    return projects.find((project) => project.latitude !== null);
  }

  async function openTimeClock(site) {
    await browser.signIn(DEMO_MEMBER);
    await page.goto("/app/time-clock");
    await page.getByRole("heading", { name: "Time Clock" }).waitFor();
    await page.getByText("Clocked out").waitFor();
    await chooseOption(page, "Job Site", site.name);
    const codes = page.getByRole("combobox", { name: "Workers’ Comp class code" });
    await codes.locator("option", { hasText: "5551" }).waitFor({ state: "attached" });
    await codes.selectOption({ index: 1 });
  }

  const punchButton = () => page.getByRole("button", { name: /^(CLOCK IN|CLOCK OUT|Recording…)$/ });
  const punches = async () =>
    (await receivedRequests("/timekeeping/clock-in")).concat(await receivedRequests("/timekeeping/clock-out"));

  it("clocks a member in and out with the position allowed, then refused", async () => {
    const site = await crewSite();
    await browser.context.grantPermissions(["geolocation"], { origin: SERVICE_URL });
    await browser.context.setGeolocation({ latitude: site.latitude + 0.0002, longitude: site.longitude, accuracy: 9 });
    await openTimeClock(site);
    await page.getByText("Add a note (optional)").click();
    await page.getByRole("textbox", { name: "Notes" }).fill("Gate code 4411");
    await punchButton().click();
    await page.getByRole("status").filter({ hasText: "Clock in recorded." }).waitFor();
    await page.getByText(`Clocked in • ${site.name} • `).waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Notes", includeHidden: true }).inputValue(), "");
    assert.equal(await punchButton().textContent(), "CLOCK OUT");

    await browser.context.clearPermissions();
    await punchButton().click();
    await page
      .getByRole("status")
      .filter({
        hasText: "Clock out recorded. Location unavailable; check Location Services and retry on your next punch. Needs review.",
      })
      .waitFor();
    await page.getByText("Clocked out").waitFor();
    const [clockIn, clockOut] = (await punches()).map((request) => request.body);
    assert.deepEqual(Object.keys(clockIn), ["project_id", "location", "notes", "class_code_id"]);
    assert.deepEqual(clockIn.location, { latitude: site.latitude + 0.0002, longitude: site.longitude, accuracy_meters: 9 });
    assert.equal(clockIn.notes, "Gate code 4411");
    assert.deepEqual(clockOut, { project_id: site.id, location: null, location_error: "denied", notes: null });
  });

  it("sends one punch for a double press", async () => {
    const site = await crewSite();
    await openTimeClock(site);
    await punchButton().dblclick();
    await page.getByRole("status").filter({ hasText: "Clock in recorded." }).waitFor();
    await page.getByText(`Clocked in • ${site.name} • `).waitFor();
    assert.equal((await punches()).length, 1);
  });

  it("keeps the note when a punch fails", async () => {
    const site = await crewSite();
    await injectFault({
      path: "/timekeeping/clock-in",
      method: "POST",
      mode: "respond",
      status: 503,
      body: { detail: "Timekeeping is briefly unavailable." },
    });
    await openTimeClock(site);
    await page.getByText("Add a note (optional)").click();
    await page.getByRole("textbox", { name: "Notes" }).fill("Started at the north gate");
    await punchButton().click();
    await page
      .getByRole("alert")
      .filter({ hasText: "Timekeeping is briefly unavailable. Refresh before trying again." })
      .waitFor();
    assert.equal(await page.getByRole("textbox", { name: "Notes" }).inputValue(), "Started at the north gate");
    await page.getByText("Clocked out").waitFor();
  });

  const firstShift = () => page.getByRole("table", { name: "Weekly time entries" }).getByRole("row").nth(1);

  async function openCrewShiftCorrection() {
    await browser.signIn(ADMIN);
    await page.goto("/app/timesheets");
    await page.getByRole("group", { name: "Timesheet View" }).getByRole("button", { name: "Daily Timesheets" }).click();
    await chooseOption(page, "Employee", "Casey Crew · crew@velmora.test");
    await page.getByRole("heading", { name: /^Daily Timesheet — / }).waitFor();
    // The week's first shift.
    const project = (await firstShift().getByRole("button").textContent()).trim();
    await firstShift().getByRole("button").click();
    await page.getByRole("button", { name: "Correct punch" }).click();
    const form = page.getByRole("form", { name: "Correct punch" });
    await form.getByRole("heading", { name: `Correct Casey Crew · ${project}` }).waitFor();
    return { form, project };
  }

  it("lets an administrator correct a crew member's punch and read its history", async () => {
    const { form, project } = await openCrewShiftCorrection();
    const day = (await form.getByLabel("Clock out").inputValue()).slice(0, 10);
    await form.getByLabel("Clock out").fill(`${day}T12:45:00`);
    await form.getByRole("textbox", { name: "Required correction reason" }).fill("Left early for the inspection");
    await form.getByRole("button", { name: "Save correction" }).click();
    await form.waitFor({ state: "detached" });
    const log = await (await fetch(`${SERVICE_URL}/__control/requests`)).json();
    const [correction] = log
      .filter((request) => request.method === "POST" && request.path.endsWith("/corrections"))
      .map((request) => request.body);
    assert.equal(correction.reason, "Left early for the inspection");
    assert.equal(correction.clock_out_at, `${day}T19:45:00.000Z`, "12:45 in Denver, the device's zone");

    const opened = page.getByRole("button", { name: `View shift at ${project}`, expanded: true });
    if ((await opened.count()) === 0) await firstShift().getByRole("button").click();
    await page.getByText("Correction history").click();
    await page.getByText(/^Avery Admin · .* · Left early for the inspection$/).waitFor();
    await page.getByText(/^After: .* → .*12:45/).waitFor();
  });

  it("keeps every field when a correction is refused", async () => {
    await injectFault({
      path: "/timekeeping/entries/:id/corrections",
      method: "POST",
      mode: "respond",
      status: 409,
      body: { detail: "This shift was changed since you opened it. Reload it and try again." },
    });
    const { form } = await openCrewShiftCorrection();
    const day = (await form.getByLabel("Clock in").inputValue()).slice(0, 10);
    await form.getByLabel("Clock in").fill(`${day}T06:15:00`);
    await form.getByRole("textbox", { name: "Notes" }).fill("Arrived with the crane");
    await form.getByRole("textbox", { name: "Required correction reason" }).fill("Badge reader was down");
    await form.getByRole("button", { name: "Save correction" }).click();
    await form
      .getByRole("alert")
      .filter({ hasText: "This shift was changed since you opened it. Reload it and try again." })
      .waitFor();
    assert.equal(await form.getByLabel("Clock in").inputValue(), `${day}T06:15`, "as Chromium writes a time without seconds");
    assert.equal(await form.getByRole("textbox", { name: "Notes" }).inputValue(), "Arrived with the crane");
    assert.equal(await form.getByRole("textbox", { name: "Required correction reason" }).inputValue(), "Badge reader was down");
  });
});
