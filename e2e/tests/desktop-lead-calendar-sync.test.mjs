// "Sync Lead Calendar" in the real executable under Xvfb: the owner of a small
// pipeline presses the button once, every open follow-up and upcoming
// appointment of the primary business is written into the chosen Google
// calendar through the shell's native HTTP facility (no page fetch, so no
// Origin header reaches the stand-in), and the provider's read-back holds
// exactly one event per item; the button then has nothing pending.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { apiOk, apiSignIn, providerEvents, receivedRequests } from "../support/service.mjs";

const OWNER = { email: "owner@harborline.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };
const BUSINESS_ID = 5;
const CREW = "crew-schedule@group.calendar.google.test";
const CREW_DESTINATION = `velmora-calendar:v1:${encodeURIComponent(JSON.stringify({ provider: "google", id: CREW }))}`;
const isoDay = (offset) => new Date(Date.now() + offset * 86400000).toISOString().slice(0, 10);
const SYNC_BUTTON = `[...document.querySelectorAll("button")].find((b) => b.textContent.startsWith("Sync Lead Calendar"))`;

describeDesktop("lead calendar synchronization in the desktop shell", () => {
  const desktop = useDesktopShell("lead-calendar-sync", { account: OWNER, path: "/app/leads", beforeLaunch: storePipeline });
  let shell;
  let seeded;
  before(() => ({ shell } = desktop));

  async function storePipeline() {
    const token = await apiSignIn(OWNER);
    seeded = new Set((await providerEvents("google", OWNER.email)).map((event) => event.external_id));
    // Two open follow-ups and an appointment a week ahead, well clear of today in any zone.
    const lead = (customer_name, fields) =>
      apiOk("POST", "/leads", token, {
        business_id: BUSINESS_ID,
        customer_name,
        project_name: "Dock",
        status: "active",
        ...fields,
      });
    await lead("Wren Halvorsen", { next_follow_up_date: isoDay(5), next_follow_up_time: "23:30" });
    await lead("Zoë Šimić", { next_follow_up_date: isoDay(12), notes: "Ключ под ковриком" });
    const visited = await lead("Ottilie Brennan", {});
    await apiOk("POST", `/leads/${visited.id}/activities`, token, {
      activity_type: "site_visit",
      outcome: null,
      note: "Measure the slip",
      activity_date: isoDay(0),
      status: null,
      add_to_calendar: true,
      appointment_date: isoDay(7),
      appointment_start_time: "09:00",
      appointment_end_time: "10:30",
      appointment_timezone: "America/New_York",
    });
    await apiOk("PATCH", `/businesses/${BUSINESS_ID}`, token, {
      apple_calendar_id: CREW_DESTINATION,
      apple_calendar_name: "Crew Schedule",
    });
  }

  it("writes every pending item into the chosen Google calendar through the shell", async () => {
    // The count is final once every read behind it has settled: the button is enabled only then. The
    // appointments are read only when a run starts, so before the first run it covers the follow-ups.
    const label = await shell.waitFor(
      `const button = ${SYNC_BUTTON};
       return button && !button.disabled && /^Sync Lead Calendar \\(\\d+\\)$/.test(button.textContent.trim()) ? button.textContent.trim() : null;`,
      { timeoutMs: 30000, message: "the pending count" },
    );
    const pending = Number(/\((\d+)\)/.exec(label)[1]);
    assert.ok(pending >= 2, `pending ${pending}`);

    await shell.click(SYNC_BUTTON);
    const summary = await shell.waitFor(
      `const note = [...document.querySelectorAll("[role=status]")].find((line) => /^\\d+ lead calendar changes synced\\.$/.test(line.textContent.trim()));
       return note ? note.textContent.trim() : null;`,
      { timeoutMs: 30000, message: "the run's summary" },
    );
    // The run read the appointment the count could not know.
    const synced = Number(/^\d+/.exec(summary)[0]);
    assert.ok(synced > pending, `synced ${synced}, counted ${pending}`);
    await shell.waitFor(`return ${SYNC_BUTTON}?.textContent.trim() === "Sync Lead Calendar";`, {
      message: "nothing pending after the run",
    });

    const written = (await providerEvents("google", OWNER.email)).filter(
      (event) => event.made_by_velmora && !seeded.has(event.external_id),
    );
    assert.equal(written.length, synced);
    assert.ok(written.every((event) => event.calendar_id === CREW));
    const titles = written.map((event) => event.title);
    for (const title of ["Lead Follow-Up: Wren Halvorsen", "Lead Follow-Up: Zoë Šimić", "Site Visit: Ottilie Brennan"])
      assert.ok(titles.includes(title), title);
    assert.equal(new Set(titles).size, titles.length, "one event per item");

    // The provider writes and the stored link map came through the native facility, with the page's session.
    const creations = (await receivedRequests("/calendar/synchronization/google/events")).filter(
      (request) => request.method === "POST",
    );
    const maps = (await receivedRequests(`/businesses/${BUSINESS_ID}`)).filter(
      (request) => request.method === "PATCH" && request.body?.lead_calendar_sync_state,
    );
    assert.equal(creations.length, synced);
    assert.equal(maps.length, 1);
    const token = await shell.run(`return sessionStorage.getItem("project-velmora-token");`);
    for (const request of [...creations, ...maps]) {
      assert.equal(request.headers.authorization, `Bearer ${token}`);
      assert.equal(request.headers.origin, undefined);
    }
  });
});
