// The calendar in the real executable under Xvfb: the month view of the seeded
// data and a reminder link that opens its day; then the event editor: the desktop
// client has no device calendar (the page asks the shell for none of its
// calendar commands), an event is synchronized into the stand-in's connected
// Google calendar, "Connect" for Microsoft keeps the window on the calendar
// with the draft kept for the provider's return and hands the provider's
// https sign-in address to the system browser, and with no account connected the
// editor offers no device access and a new event saves without a copy and
// without a failure.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { API_BASE_URL, DEMO_OWNER, apiSignIn, providerEvents, setProviderConnected } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { SEEDED_REMINDERS } from "../../local-service/src/store/seed/calendar.mjs";

const byText = (label, within = "document") =>
  `[...${within}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const byName = (name) => `document.querySelector(${JSON.stringify(`[aria-label="${name}"]`)})`;
const CHOOSER = `document.querySelector("[role=dialog][aria-label='Choose Calendar']")`;
const SYNC_CHECKBOX = `[...document.querySelectorAll("label")].find((l) => l.textContent.trim() === "Calendar Synchronization").querySelector("input")`;
const EDITOR = `document.querySelector("section[aria-label='Add Event']")`;
const field = (label) =>
  `[...${EDITOR}.querySelectorAll("label")].find((l) => l.firstElementChild?.textContent === ${JSON.stringify(label)})?.querySelector("input, textarea")`;

async function eventNamed(title) {
  const token = await apiSignIn(DEMO_OWNER);
  const day = (offset) => new Date(Date.now() + offset * 86400000).toISOString().slice(0, 10);
  const answer = await fetch(`${API_BASE_URL}/calendar?start=${day(-3)}&end=${day(3)}`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return (await answer.json()).calendar_events.find((event) => event.title === title);
}

describeDesktop("calendar in the desktop shell", () => {
  // The demo owner's Microsoft account is connected in the seed; this file presses its "Connect", so it starts without it.
  const desktop = useDesktopShell("calendar", {
    account: DEMO_OWNER,
    path: "/app/calendar",
    beforeLaunch: () => setProviderConnected("microsoft", false),
  });
  let shell;
  before(async () => {
    ({ shell } = desktop);
    await shell.waitFor(`return ${byText("New Event")} !== undefined;`, { message: "the calendar page" });
  });

  async function openNewEvent(title) {
    await shell.click(byText("New Event"));
    await shell.waitFor(`return Boolean(${field("Title")});`, { message: "the event editor" });
    await shell.type(field("Title"), title);
  }

  it("draws the seeded month and follows a reminder link to its day", async () => {
    await shell.waitFor(
      `return document.querySelectorAll("[data-calendar-date]").length >= 28 && document.querySelector("[data-calendar-event-id], [data-calendar-task-id]") !== null;`,
      {
        message: "the month grid with the seeded items",
      },
    );
    assert.match(
      await shell.run(`return document.querySelector("section[aria-label='Calendar'] h2").textContent;`),
      /^[A-Z][a-z]+ \d{4}$/,
    );
    await shell.goTo(`/app/calendar?reminderId=${SEEDED_REMINDERS.ownerDay}`);
    await shell.waitFor(
      `return document.querySelector("[role=group][aria-label='Calendar view'] [aria-pressed=true]")?.textContent === "day" && document.querySelector("[data-calendar-view=day]") !== null;`,
      {
        message: "the reminder's day",
      },
    );
    await shell.click(byText("month"));
    await shell.goTo("/app/calendar");
    await shell.waitFor(`return document.querySelectorAll("[data-calendar-date]").length >= 28;`, { message: "the month again" });
  });

  it("synchronizes a new event into the connected Google calendar", async () => {
    assert.equal(await shell.run(`return window.__VELMORA_WINDOWS_DESKTOP__ === true;`), true);
    await openNewEvent("Desktop gutter check");
    await shell.click(byName("Choose Calendar"));
    await shell.waitFor(`return Boolean(${byText("Crew Schedule", CHOOSER)});`, {
      message: "the Google calendars in the chooser",
    });
    // Only the connected Google account's calendars: the desktop client lists no device calendars.
    const listed = await shell.run(
      `return [...document.querySelectorAll("[role=dialog][aria-label='Choose Calendar'] li button")].map((b) => b.textContent.trim());`,
    );
    assert.deepEqual([...listed].sort(), ["Crew Schedule", "Dana Demo", "Family"].sort());
    await shell.click(byText("Crew Schedule"));
    await shell.click(byText("Save"));

    const copy = await eventually(
      async () => (await providerEvents("google")).find((event) => event.title === "Desktop gutter check"),
      Boolean,
      { message: "the Google copy" },
    );
    assert.equal(copy.calendar_id, "crew-schedule@group.calendar.google.test");
    const record = await eventually(
      async () => (await eventNamed("Desktop gutter check"))?.exports.find((entry) => entry.provider === "google"),
      (entry) => entry?.export_status === "exported",
      { message: "the export record" },
    );
    assert.equal(record.last_error, null);
  });

  it("keeps the window on the calendar when Connect is pressed for Microsoft, with the draft kept", async () => {
    await openNewEvent("Desktop siding bid");
    await shell.waitFor(`return Boolean(${byName("Connect Microsoft Calendar")});`, { message: "the Microsoft connection row" });
    await shell.click(byName("Connect Microsoft Calendar"));
    await eventually(
      () => shell.run(`return sessionStorage.getItem("project-velmora-calendar-oauth-return");`),
      (text) => text !== null,
      { message: "the kept draft" },
    );
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await shell.run(`return location.pathname;`), "/app/calendar");
    const kept = JSON.parse(await shell.run(`return sessionStorage.getItem("project-velmora-calendar-oauth-return");`));
    assert.equal(kept.value.provider, "microsoft");
    assert.equal(kept.value.draft.title, "Desktop siding bid");
    assert.equal(await shell.run(`return ${field("Title")}.value;`), "Desktop siding bid");
    // The provider's sign-in went to the system browser, over https.
    const opened = await eventually(
      () => shell.openedLinks(),
      (links) => links.length > 0,
      { message: "the address handed to the browser" },
    );
    assert.equal(opened.length, 1);
    assert.match(opened[0], /^https:\/\/[^/]*microsoft[^/]*\/oauth\/authorize\?/);
  });

  it("saves a new event without synchronization, and says nothing failed, when no account is connected", async () => {
    const disconnect = await fetch(`${API_BASE_URL}/__test__/calendar-providers/google/disconnect`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: DEMO_OWNER.email }),
    });
    assert.equal(disconnect.status, 200);
    await shell.click(byText("Cancel"));
    await openNewEvent("Desktop device check");
    // Switching synchronization off and on again runs the readiness check with an access request.
    await shell.click(SYNC_CHECKBOX);
    await shell.click(SYNC_CHECKBOX);
    await shell.waitFor(`return ${byName("Choose Calendar")}?.textContent.includes("No calendar connected") === true;`, {
      message: "the destination without a connected account",
    });
    assert.equal(await shell.run(`return Boolean(${byText("Enable Apple Calendar Access")});`), false);
    assert.equal(await shell.run(`return ${SYNC_CHECKBOX}.checked;`), true);
    await shell.click(byText("Save"));
    const saved = await eventually(() => eventNamed("Desktop device check"), Boolean, { message: "the saved event" });
    await shell.waitFor(`return ${EDITOR} === null;`, { message: "the editor closed" });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual((await eventNamed("Desktop device check")).exports, saved.exports);
    assert.deepEqual(saved.exports, []);
    assert.equal(await shell.run(`return document.body.textContent.includes("Calendar Synchronization failed");`), false);
    assert.equal(await shell.run(`return document.body.textContent.includes("not synchronized");`), false);
  });
});
