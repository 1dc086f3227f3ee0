// An owner copies the lead follow-ups and appointments of the primary business
// to a Google calendar: chooses the calendar, syncs until nothing is pending,
// changes a follow-up and syncs it, archives a converted lead and syncs its
// cleanup, moves everything to another calendar; a destination that is gone
// and a disconnected account each say so. The provider's read-back shows what
// the calendar holds after each step.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { SERVICE_URL, apiOk, setServiceClock } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const NOW = "2026-12-13T17:00:00Z";
// A customer with a small pipeline of its own; its owner's primary business.
const OWNER = { email: "owner@harborline.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };
const BUSINESS = "Harborline Marine Works";
const BUSINESS_ID = 5;
const CREW = "crew-schedule@group.calendar.google.test";
const FAMILY = "family@group.calendar.google.test";

async function testRoute(method, path) {
  const response = await fetch(`${SERVICE_URL}/api/v1/__test__${path}`, { method });
  assert.ok(response.ok, `${method} ${path}: ${response.status}`);
  return response.json();
}

/** The events VELMORA made in the owner's Google calendars, as "calendar: title". */
async function providerEvents(ignored) {
  const { events } = await testRoute("GET", `/calendar-providers/google/events?email=${encodeURIComponent(OWNER.email)}`);
  return events
    .filter((event) => event.made_by_velmora && !ignored.has(event.external_id))
    .map((event) => `${event.calendar_id}: ${event.title}`)
    .sort();
}

describe("lead calendar synchronization", () => {
  const browser = usePage({ now: NOW, apiSignIn: OWNER });
  let page;
  let token;
  let seeded;
  beforeEach(async () => {
    ({ page, apiToken: token } = browser);
    await setServiceClock(NOW);
    const { events } = await testRoute("GET", `/calendar-providers/google/events?email=${encodeURIComponent(OWNER.email)}`);
    seeded = new Set(events.map((event) => event.external_id));
    await page.clock.setFixedTime(new Date(NOW));
  });

  /** Two open follow-ups, and a converted lead whose appointment is still scheduled. */
  async function seedPipeline() {
    const lead = (customer_name, fields) =>
      apiOk("POST", "/leads", token, {
        business_id: BUSINESS_ID,
        customer_name,
        project_name: "Dock",
        status: "active",
        ...fields,
      });
    await lead("Wren Halvorsen", { next_follow_up_date: "2026-12-18", next_follow_up_time: "23:30" });
    await lead("Zoë Šimić", { next_follow_up_date: "2026-12-31", notes: "Ключ под ковриком" });
    await lead("Ottilie Brennan", {});
    const leads = await apiOk("GET", "/leads", token);
    const ottilie = leads.find((entry) => entry.customer_name === "Ottilie Brennan");
    await apiOk("POST", `/leads/${ottilie.id}/activities`, token, {
      activity_type: "site_visit",
      outcome: null,
      note: "Measure the slip",
      activity_date: "2026-12-13",
      status: null,
      add_to_calendar: true,
      appointment_date: "2026-12-20",
      appointment_start_time: "09:00",
      appointment_end_time: "10:30",
      appointment_timezone: "America/New_York",
    });
    await apiOk("POST", `/leads/${ottilie.id}/convert`, token);
    return leads.filter((entry) => entry.business_id === BUSINESS_ID);
  }

  const syncButton = () => page.getByRole("button", { name: /^Sync Lead Calendar/ });
  const notice = (text) => page.getByRole("status").filter({ hasText: text });
  const selector = () => page.getByRole("combobox", { name: `${BUSINESS} calendar destination` });
  async function settledCount() {
    const ready = page.getByRole("button", { name: /^Sync Lead Calendar \(\d+\)$/ }).and(page.locator("button:enabled"));
    await ready.waitFor();
    return Number(/\((\d+)\)/.exec(await ready.textContent())[1]);
  }
  async function syncAndRead(text) {
    await syncButton().click();
    await notice(text).waitFor();
  }

  it("copies follow-ups and appointments, keeps them in step, cleans up and moves them", async () => {
    const leads = await seedPipeline();
    await browser.signIn(OWNER);
    await page.goto("/app/leads");
    await page.getByRole("heading", { name: "Leads", exact: true }).waitFor();

    // Without a destination every known item is pending: choose the crew's calendar. The appointments
    // are read only when a run starts, so before the first run the count covers the two follow-ups.
    const pending = Number(
      (await page.getByRole("button", { name: /^Sync Lead Calendar \(\d+\)$/ }).textContent()).match(/\((\d+)\)/)[1],
    );
    assert.ok(pending >= 2, `pending ${pending}`);
    await page.getByRole("button", { name: "Calendar: Choose" }).click();
    await selector().selectOption({ label: "Crew Schedule" });
    await notice(`${BUSINESS} will sync project timeline tasks and lead calendar items to Crew Schedule.`).waitFor();
    // The count is read once every read behind it has settled (the button is enabled only then).
    const firstCount = await settledCount();
    await syncButton().click();
    const synced = page.getByRole("status").filter({ hasText: /^\d+ lead calendar changes synced\.$/ });
    await synced.waitFor();
    const firstSynced = Number(/^\d+/.exec(await synced.textContent())[0]);
    // The run read the appointments the count could not know, Ottilie's among them.
    assert.ok(firstSynced > firstCount, `synced ${firstSynced}, counted ${firstCount}`);
    await page.getByRole("button", { name: "Sync Lead Calendar", exact: true }).waitFor();
    const first = await providerEvents(seeded);
    assert.equal(first.length, firstSynced);
    assert.ok(first.includes(`${CREW}: Lead Follow-Up: Wren Halvorsen`));
    assert.ok(first.includes(`${CREW}: Site Visit: Ottilie Brennan`));

    // A changed follow-up is one pending change; its event is updated in place.
    const rosa = page.getByRole("article", { name: "Wren Halvorsen", exact: true });
    await rosa.getByRole("button", { name: "Expand lead Wren Halvorsen" }).click();
    await rosa.getByRole("button", { name: "Edit Lead" }).click();
    const editor = page.getByRole("form", { name: "Edit lead Wren Halvorsen" });
    await editor.getByRole("textbox", { name: "Notes" }).fill("Gate code 4411");
    await editor.getByRole("button", { name: "Save" }).click();
    await page.getByRole("button", { name: "Sync Lead Calendar (1)" }).waitFor();
    await syncAndRead("1 lead calendar change synced.");
    assert.deepEqual(await providerEvents(seeded), first);

    // Archiving the converted lead queues its appointment's removal.
    const opal = page.getByRole("article", { name: "Ottilie Brennan", exact: true });
    await opal.getByRole("button", { name: "Expand lead Ottilie Brennan" }).click();
    await opal.getByRole("button", { name: "Archive Lead" }).click();
    await page
      .getByRole("alertdialog", { name: "Archive lead Ottilie Brennan?" })
      .getByRole("button", { name: "Archive Lead" })
      .click();
    await notice("Lead archived. Linked calendar items are queued for cleanup.").waitFor();
    await page.getByRole("button", { name: "Sync Lead Calendar (1)" }).waitFor();
    await syncAndRead("1 lead calendar change synced.");
    const afterCleanup = await providerEvents(seeded);
    assert.deepEqual(
      afterCleanup,
      first.filter((line) => line !== `${CREW}: Site Visit: Ottilie Brennan`),
    );

    // Another calendar: every event moves, none stays behind.
    await selector().selectOption({ label: "Family" });
    await notice(`${BUSINESS} will sync project timeline tasks and lead calendar items to Family.`).waitFor();
    const moved = afterCleanup.length;
    await page.getByRole("button", { name: `Sync Lead Calendar (${moved})` }).waitFor();
    await syncAndRead(`${moved} lead calendar change${moved === 1 ? "" : "s"} synced.`);
    await eventually(
      () => providerEvents(seeded),
      (events) => events.length === moved && events.every((line) => line.startsWith(`${FAMILY}: `)),
      { message: "every event in the family calendar" },
    );
    assert.ok(leads.length >= 3);
  });

  it("says when the stored calendar is gone and when the account is disconnected", async () => {
    await seedPipeline();
    const gone = `velmora-calendar:v1:${encodeURIComponent(JSON.stringify({ provider: "google", id: "retired@group.calendar.google.test" }))}`;
    await apiOk("PATCH", `/businesses/${BUSINESS_ID}`, token, { apple_calendar_id: gone, apple_calendar_name: "Retired Crew" });
    await browser.signIn(OWNER);
    await page.goto("/app/leads");
    await page.getByRole("button", { name: "Calendar: Retired Crew" }).waitFor();
    await page.getByRole("button", { name: /^Sync Lead Calendar \(\d+\)$/ }).waitFor();
    await syncAndRead(
      `0 synced; 1 failed. ${BUSINESS}: The selected calendar destination is no longer available. Use the selector beside Sync Lead Calendar to choose another.`,
    );
    assert.equal(await selector().getByRole("option", { name: "Retired Crew (unavailable)" }).isDisabled(), true);

    await testRoute("POST", `/calendar-providers/google/disconnect?email=${encodeURIComponent(OWNER.email)}`);
    await syncAndRead("Calendar Synchronization access was not granted or no provider account is connected.");
    assert.deepEqual(await providerEvents(seeded), []);
  });
});
