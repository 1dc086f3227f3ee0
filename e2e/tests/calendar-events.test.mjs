// The calendar event editor's main road with synchronization to the stand-in's
// Google and Microsoft calendars: create, edit a series, change the calendar,
// duplicate, delete and undo, synchronization off; the default calendar, which
// in a browser (no device calendar) is the connected account's, and no account
// at all, which saves without a copy and without a failure; a provider disconnected on
// the service; a provider sign-in that is canceled and one that succeeds, each
// bringing the editor's draft back; a failed save that keeps what was typed.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { API_BASE_URL, SERVICE_URL, apiSignIn, injectFault, providerEvents, setProviderConnected } from "../support/service.mjs";

const CREW_CALENDAR = "crew-schedule@group.calendar.google.test";
const FAMILY_CALENDAR = "family@group.calendar.google.test";

/** Runs `check` until it stops throwing (the export step runs after the save) and returns its value. */
async function eventually(check, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      return await check();
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
  }
}

const copiesOf = async (title, provider = "google") => (await providerEvents(provider)).filter((event) => event.title === title);

/** The owner's event of that title within a week around today (whatever the business's date), read through the API. */
async function serviceEvent(title) {
  const day = (offset) => new Date(Date.now() + offset * 86400000).toISOString().slice(0, 10);
  const token = await apiSignIn();
  const answer = await fetch(`${API_BASE_URL}/calendar?start=${day(-3)}&end=${day(3)}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return (await answer.json()).calendar_events.find((event) => event.title === title);
}

describe("calendar event editor", () => {
  const browser = usePage();
  let page;
  beforeEach(() => ({ page } = browser));

  async function openCalendar() {
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", exact: true }).waitFor();
  }
  const editor = (name) => page.getByRole("region", { name });
  const agenda = () => page.getByRole("region", { name: "Daily Agenda" });

  async function newEvent(title) {
    await page.getByRole("button", { name: "New Event", exact: true }).click();
    const panel = editor("Add Event");
    await panel.getByRole("textbox", { name: "Title" }).fill(title);
    return panel;
  }

  async function chooseCalendar(panel, calendarTitle) {
    await panel.getByRole("button", { name: "Choose Calendar" }).click();
    await panel
      .getByRole("dialog", { name: "Choose Calendar" })
      .getByRole("button", { name: calendarTitle, exact: true })
      .click({ timeout: 8000 })
      .catch(async (e) => {
        console.log("PANEL", await panel.innerText());
        throw e;
      });
    await panel.getByRole("button", { name: "Choose Calendar" }).filter({ hasText: calendarTitle }).waitFor();
  }

  /** The event's card in the agenda: its title, the series mark, then its times. */
  const card = (title) => agenda().getByRole("button", { name: new RegExp(`^${title}( Series)? (All day|\\d)`) });

  async function openEvent(title) {
    await card(title).click();
    const panel = editor("Edit Event");
    await panel.getByRole("textbox", { name: "Title" }).waitFor();
    assert.equal(await panel.getByRole("textbox", { name: "Title" }).inputValue(), title);
    return panel;
  }

  it("creates, edits, moves, duplicates, deletes and restores a synchronized event", async () => {
    await browser.signIn();
    await openCalendar();
    const panel = await newEvent("Gutter walkthrough");
    await panel.getByRole("checkbox", { name: "All Day" }).uncheck();
    await panel.getByLabel("Start Time").fill("13:00");
    await panel.getByLabel("End Time").fill("14:30");
    assert.equal(await panel.getByRole("checkbox", { name: "Calendar Synchronization" }).isChecked(), true);
    await chooseCalendar(panel, "Crew Schedule");
    await panel.getByRole("button", { name: "Save" }).click();
    await card("Gutter walkthrough").waitFor();
    const [created] = await eventually(async () => {
      const copies = await copiesOf("Gutter walkthrough");
      assert.equal(copies.length, 1);
      return copies;
    });
    assert.equal(created.calendar_id, CREW_CALENDAR);
    assert.match(created.start_date, /T13:00:00\[America\/[A-Za-z_]+\]$/);

    // The whole series is edited; the copy is written over in place.
    let edit = await openEvent("Gutter walkthrough");
    await edit.getByRole("textbox", { name: "Title" }).fill("Gutter walkthrough series");
    await edit.getByRole("combobox", { name: "Repeat" }).selectOption("weekly");
    await edit.getByRole("button", { name: "Save" }).click();
    const [series] = await eventually(async () => {
      const copies = await copiesOf("Gutter walkthrough series");
      assert.equal(copies.length, 1);
      return copies;
    });
    assert.equal(series.external_id, created.external_id);
    assert.match(series.recurrence_rule, /^FREQ=WEEKLY;BYDAY=[A-Z]{2}$/);
    edit = await openEvent("Gutter walkthrough series");
    await edit.getByText("Changes apply to the full recurring series.").waitFor();

    // Another calendar: the new copy first, then the old one is gone.
    await chooseCalendar(edit, "Family");
    await edit.getByRole("button", { name: "Save" }).click();
    await eventually(async () => {
      const copies = await copiesOf("Gutter walkthrough series");
      assert.deepEqual(
        copies.map((copy) => copy.calendar_id),
        [FAMILY_CALENDAR],
      );
    });

    // A duplicate is a new event with its own copy in the calendar last chosen.
    edit = await openEvent("Gutter walkthrough series");
    await edit.getByRole("button", { name: "Duplicate" }).click();
    const duplicate = editor("Add Event");
    assert.equal(await duplicate.getByRole("textbox", { name: "Title" }).inputValue(), "Gutter walkthrough series");
    assert.equal(await duplicate.getByRole("combobox", { name: "Repeat" }).inputValue(), "weekly");
    await duplicate.getByRole("textbox", { name: "Title" }).fill("Gutter walkthrough copy");
    await duplicate.getByRole("button", { name: "Save" }).click();
    await eventually(async () => assert.equal((await copiesOf("Gutter walkthrough copy")).length, 1));

    // Delete Series removes the copy; Undo brings the event and a new copy back.
    edit = await openEvent("Gutter walkthrough copy");
    await edit.getByRole("button", { name: "Delete Series" }).click();
    await page.getByRole("status").filter({ hasText: "Calendar event deleted." }).waitFor();
    await eventually(async () => assert.equal((await copiesOf("Gutter walkthrough copy")).length, 0));
    await page.getByRole("button", { name: "Undo" }).click();
    await card("Gutter walkthrough copy").waitFor();
    await eventually(async () => {
      const copies = await copiesOf("Gutter walkthrough copy");
      assert.deepEqual(
        copies.map((copy) => copy.calendar_id),
        [FAMILY_CALENDAR],
      );
    });

    // Synchronization off: the copy is removed, the event stays.
    edit = await openEvent("Gutter walkthrough series");
    await edit.getByRole("checkbox", { name: "Calendar Synchronization" }).uncheck();
    await edit.getByRole("button", { name: "Save" }).click();
    await eventually(async () => assert.equal((await copiesOf("Gutter walkthrough series")).length, 0));
    await card("Gutter walkthrough series").waitFor();
    assert.equal(await page.getByRole("button", { name: "Dismiss calendar synchronization warning" }).count(), 0);
    assert.deepEqual(browser.pageErrors, []);
  });

  it("copies a new event left on the default calendar into the connected account's calendar", async () => {
    await browser.signIn();
    await openCalendar();
    const panel = await newEvent("Downspout check");
    const destination = panel.getByRole("button", { name: "Choose Calendar" });
    await destination.filter({ hasText: "Default calendar" }).waitFor();
    // This browser has no device calendar to offer.
    assert.equal(await panel.getByRole("button", { name: "Enable Apple Calendar Access" }).count(), 0);
    await panel.getByRole("button", { name: "Save" }).click();
    const [copy] = await eventually(async () => {
      const copies = await copiesOf("Downspout check");
      assert.equal(copies.length, 1);
      return copies;
    });
    assert.equal(copy.calendar_id, "primary");
    const record = await eventually(async () => {
      const google = (await serviceEvent("Downspout check")).exports.find((entry) => entry.provider === "google");
      assert.equal(google.export_status, "exported");
      return google;
    });
    assert.equal(record.last_error, null);
    assert.equal(await page.getByRole("button", { name: "Dismiss calendar synchronization warning" }).count(), 0);
    // The calendar it went to is the default from now on, and is named.
    const next = await newEvent("Gutter guard quote");
    await next.getByRole("button", { name: "Choose Calendar" }).filter({ hasText: "Dana Demo" }).waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("saves a new event without synchronization, and says nothing failed, when no calendar account is connected", async () => {
    // The seed connects Google and, for the demo owner, Microsoft: this path starts with neither.
    await setProviderConnected("google", false);
    await setProviderConnected("microsoft", false);
    await browser.signIn();
    await openCalendar();
    const panel = await newEvent("Soffit repair");
    await panel.getByRole("button", { name: "Choose Calendar" }).filter({ hasText: "No calendar connected" }).waitFor();
    await panel.getByRole("button", { name: "Connect Google Calendar" }).waitFor();
    assert.equal(await panel.getByRole("button", { name: "Enable Apple Calendar Access" }).count(), 0);
    assert.equal(await panel.getByRole("checkbox", { name: "Calendar Synchronization" }).isChecked(), true);
    await panel.getByRole("button", { name: "Save" }).click();
    await card("Soffit repair").waitFor();
    // The export step reads the connections and stops; once the page is quiet nothing was recorded.
    await page.waitForLoadState("networkidle");
    assert.deepEqual((await serviceEvent("Soffit repair")).exports, []);
    assert.equal(await page.getByRole("button", { name: "Dismiss calendar synchronization warning" }).count(), 0);
    assert.equal(await page.getByText("Calendar Synchronization failed", { exact: false }).count(), 0);
    assert.deepEqual(browser.pageErrors, []);
  });

  it("records a provider disconnected on the service and offers to connect it again", async () => {
    await browser.signIn();
    await openCalendar();
    const panel = await newEvent("Fascia estimate");
    await chooseCalendar(panel, "Crew Schedule");
    await panel.getByRole("button", { name: "Save" }).click();
    await eventually(async () => assert.equal((await copiesOf("Fascia estimate")).length, 1));

    // Google is disconnected on the service while Microsoft is connected elsewhere.
    await setProviderConnected("google", false);
    await setProviderConnected("microsoft", true);
    const edit = await openEvent("Fascia estimate");
    await edit.getByRole("textbox", { name: "Notes" }).fill("Bring the long ladder");
    await edit.getByRole("button", { name: "Save" }).click();
    const record = await eventually(async () => {
      const google = (await serviceEvent("Fascia estimate")).exports.find((entry) => entry.provider === "google");
      assert.equal(google.export_status, "failed");
      return google;
    });
    assert.equal(record.last_error, "Google Calendar is not connected.");
    assert.equal(await page.getByRole("button", { name: "Dismiss calendar synchronization warning" }).count(), 0);
    const again = await openEvent("Fascia estimate");
    await again.getByRole("button", { name: "Connect Google Calendar" }).waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });

  it("brings the draft back after a canceled and after a completed provider sign-in", async () => {
    // The demo owner's Microsoft account is connected in the seed: this path starts without it.
    await setProviderConnected("microsoft", false);
    await browser.signIn();
    let answer = "error=access_denied";
    // The provider's sign-in, standing in for Microsoft: it sends the window back as the service's web return would.
    await page.route("https://login.microsoft-calendar.velmora-provider.test/**", (route) => {
      const state = new URL(route.request().url()).searchParams.get("state");
      route.fulfill({
        status: 302,
        headers: { location: `${SERVICE_URL}/app/calendar?${answer}&state=${encodeURIComponent(state)}` },
      });
    });
    await openCalendar();
    const panel = await newEvent("Siding bid walkthrough");
    await panel.getByRole("textbox", { name: "Notes" }).fill("Gate code 4411");
    await panel.getByRole("button", { name: "Connect Microsoft Calendar" }).click();

    const restored = editor("Add Event");
    await restored.getByText("Microsoft Calendar connection was canceled. Your event draft is still open.").waitFor();
    // The page drops the provider's answer from the address once it has dealt with it.
    await eventually(async () => assert.equal(new URL(page.url()).search, ""));
    assert.equal(await restored.getByRole("textbox", { name: "Title" }).inputValue(), "Siding bid walkthrough");
    assert.equal(await restored.getByRole("textbox", { name: "Notes" }).inputValue(), "Gate code 4411");

    answer = "code=granted-by-provider";
    await restored.getByRole("button", { name: "Connect Microsoft Calendar" }).click();
    const connected = editor("Add Event");
    await connected.getByRole("button", { name: "Choose Calendar" }).waitFor();
    await eventually(async () =>
      assert.equal(await connected.getByRole("button", { name: "Connect Microsoft Calendar" }).count(), 0),
    );
    await eventually(async () => assert.equal(new URL(page.url()).search, ""));
    assert.equal(await connected.getByRole("textbox", { name: "Title" }).inputValue(), "Siding bid walkthrough");
    await chooseCalendar(connected, "Calendar");
    await connected.getByRole("button", { name: "Save" }).click();
    await eventually(async () => assert.equal((await copiesOf("Siding bid walkthrough", "microsoft")).length, 1));
    assert.deepEqual(browser.pageErrors, []);
  });

  it("keeps the editor and what was typed when the service refuses or fails the save", async () => {
    await browser.signIn();
    await openCalendar();
    const panel = await newEvent("Chimney flashing");
    await panel.getByRole("textbox", { name: "Notes" }).fill("North side first");
    await injectFault({ path: "/calendar/events", method: "POST", mode: "respond", status: 422 });
    await panel.getByRole("button", { name: "Save" }).click();
    await panel
      .getByRole("alert")
      .filter({ hasText: "Calendar event could not be saved. Check the required fields and try again." })
      .waitFor();
    await injectFault({ path: "/calendar/events", method: "POST", mode: "respond", status: 500 });
    await panel.getByRole("button", { name: "Save" }).click();
    await panel.getByRole("alert").filter({ hasText: "Injected failure" }).waitFor();
    assert.equal(await panel.getByRole("textbox", { name: "Title" }).inputValue(), "Chimney flashing");
    assert.equal(await panel.getByRole("textbox", { name: "Notes" }).inputValue(), "North side first");
    await panel.getByRole("button", { name: "Save" }).click();
    await card("Chimney flashing").waitFor();
    assert.deepEqual(browser.pageErrors, []);
  });
});
