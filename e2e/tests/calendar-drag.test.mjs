// Rescheduling on the calendar by dragging with the mouse: an event to another
// day, to a start time and to the all-day row, its resize handle to another
// finishing day; a series after its question; a locked event that stays; a
// project task whose dependants shift after the question, unlocked and resized;
// an exported event whose Google copy moves with it, and is put back when the
// service refuses the move.
import { afterEach, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { eventually } from "../support/eventually.mjs";
import { API_BASE_URL, DEMO_OWNER, apiOk, injectFault, receivedRequests } from "../support/service.mjs";

const PREFIX = "velmora-calendar:v1:";
const encodeEvent = (id, calendarId) => PREFIX + encodeURIComponent(JSON.stringify({ provider: "google", id, calendarId }));
const encodeCalendar = (id) => PREFIX + encodeURIComponent(JSON.stringify({ provider: "google", id }));

async function googleEvents() {
  const answer = await fetch(
    `${API_BASE_URL}/__test__/calendar-providers/google/events?email=${encodeURIComponent(DEMO_OWNER.email)}`,
  );
  return (await answer.json()).events;
}

describe("calendar drag and drop", () => {
  const browser = usePage({ signIn: DEMO_OWNER });
  let page;
  let token;
  beforeEach(() => ({ page, token } = browser));
  afterEach(() => assert.deepEqual(browser.pageErrors, []));

  const event = (id) => apiOk("GET", `/calendar/events/${id}`, token);
  const createEvent = (fields) =>
    apiOk("POST", "/calendar/events", token, {
      category: "business",
      business_id: 2,
      timezone: "America/Denver",
      event_type: "general",
      ...fields,
    });

  /** Opens the week view and answers its seven dates, Sunday first. */
  async function openWeek() {
    await page.goto("/app/calendar");
    await page.getByRole("heading", { name: "Calendar", exact: true }).waitFor();
    await page.getByRole("button", { name: "week", exact: true }).click();
    await page.locator("[data-calendar-view='week']").waitFor();
    return weekDates();
  }
  const weekDates = () =>
    page.locator("[data-calendar-date]").evaluateAll((cells) => cells.map((cell) => cell.dataset.calendarDate));

  /** Steps forward week by week until the date is shown. */
  async function showWeekOf(date) {
    for (let step = 0; step < 4 && !(await weekDates()).includes(date); step += 1) {
      const first = (await weekDates())[0];
      await page.getByRole("button", { name: "Next" }).click();
      await page.waitForFunction(
        (before) => document.querySelector("[data-calendar-date]")?.getAttribute("data-calendar-date") !== before,
        first,
      );
    }
    assert.ok((await weekDates()).includes(date), `week of ${date}`);
  }

  /** Presses on the element, moves the mouse in steps onto the target's lower part and releases there. */
  async function dragTo(handle, target) {
    // Seeded events can push the target below the window: scroll just far enough to show it, the handle staying above.
    await handle.scrollIntoViewIfNeeded();
    await target.evaluate((element) => {
      if (element.getBoundingClientRect().bottom > window.innerHeight) element.scrollIntoView({ block: "end" });
    });
    const from = await handle.boundingBox();
    const to = await target.boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 8, from.y + from.height / 2, { steps: 2 });
    await page.mouse.move(to.x + to.width / 2, to.y + to.height * 0.8, { steps: 6 });
    await page.mouse.up();
  }
  const cell = (date) => page.locator(`[data-calendar-date="${date}"]`);
  const saved = (id) =>
    page.waitForResponse((answer) => answer.request().method() === "PATCH" && answer.url().endsWith(`/calendar/events/${id}`));

  it("moves an event to a day, a start time and the all-day row, and resizes it", async () => {
    let week = await openWeek();
    const created = await createEvent({
      title: "Drag pour",
      start_date: week[1],
      end_date: week[1],
      start_time: "09:00",
      end_time: "10:30",
    });
    await page.reload();
    await page.locator("[data-calendar-view='week']").waitFor();
    week = await weekDates();

    // A press released where it was opens the editor and moves nothing.
    await cell(week[1]).getByRole("button", { name: "Drag pour", exact: true }).click();
    await page.getByRole("heading", { name: "Edit Event" }).waitFor();
    await page.getByRole("button", { name: "Cancel" }).click();

    let answer = saved(created.id);
    await dragTo(cell(week[1]).getByRole("button", { name: "Drag pour", exact: true }), cell(week[3]));
    assert.equal((await answer).status(), 200);
    await cell(week[3]).getByRole("button", { name: "Drag pour", exact: true }).waitFor();
    assert.deepEqual(await event(created.id).then((e) => [e.start_date, e.end_date, e.start_time, e.end_time]), [
      week[3],
      week[3],
      "09:00",
      "10:30",
    ]);
    assert.equal(await page.getByRole("heading", { name: "Edit Event" }).count(), 0, "the drop opened no editor");

    // The moved event's day is selected: the day view opens on it.
    await page.getByRole("button", { name: "day", exact: true }).click();
    await page.locator("[data-calendar-view='day']").waitFor();
    const card = () => page.locator("[data-calendar-view='day']").getByRole("button", { name: /^Drag pour/ });
    answer = saved(created.id);
    await dragTo(card(), page.locator("[data-calendar-drop-time='13:00']"));
    await answer;
    await eventually(
      () => event(created.id),
      (e) => e.start_time === "13:00",
    );
    assert.deepEqual(await event(created.id).then((e) => [e.start_date, e.start_time, e.end_time, e.all_day]), [
      week[3],
      "13:00",
      "14:30",
      false,
    ]);

    answer = saved(created.id);
    await dragTo(card(), page.locator("[data-calendar-drop-kind='all-day']"));
    await answer;
    await eventually(
      () => event(created.id),
      (e) => e.all_day === true,
    );

    // The resize handle sets the finishing day.
    await page.getByRole("button", { name: "week", exact: true }).click();
    await page.locator("[data-calendar-view='week']").waitFor();
    answer = saved(created.id);
    await dragTo(cell(week[3]).getByRole("button", { name: "Resize event Drag pour" }), cell(week[5]));
    await answer;
    assert.deepEqual(await event(created.id).then((e) => [e.start_date, e.end_date, e.all_day]), [week[3], week[5], true]);
    await page.locator(`[data-calendar-event-id="${created.id}"][data-calendar-event-finish="${week[5]}"]`).waitFor();
  });

  it("moves a whole series after the question, and keeps a locked event where it is until unlocked", async () => {
    let week = await openWeek();
    const series = await createEvent({
      title: "Drag standup",
      start_date: week[1],
      end_date: week[1],
      start_time: "07:00",
      end_time: "07:15",
      recurrence_rule: "FREQ=WEEKLY;BYDAY=MO",
    });
    const locked = await createEvent({ title: "Drag locked", start_date: week[2], end_date: week[2], all_day: true });
    await apiOk("PATCH", `/calendar/events/${locked.id}`, token, { is_schedule_locked: true });
    await page.reload();
    await page.locator("[data-calendar-view='week']").waitFor();
    week = await weekDates();

    await dragTo(cell(week[1]).getByRole("button", { name: "Drag standup", exact: true }), cell(week[2]));
    const question = page.getByRole("dialog", { name: "Move recurring event" });
    await question.waitFor();
    assert.match(
      await question.innerText(),
      /This event repeats\.\s+Move the entire series\?\s+Drag standup will move to [A-Z][a-z]{2} \d+, \d{4}\./,
    );
    const answer = saved(series.id);
    await question.getByRole("button", { name: "Move Series" }).click();
    await answer;
    await question.waitFor({ state: "detached" });
    assert.deepEqual(await event(series.id).then((e) => [e.start_date, e.recurrence_rule]), [week[2], "FREQ=WEEKLY;BYDAY=TU"]);

    // A locked event has no handles and its chip body does not drag.
    assert.equal(await cell(week[2]).getByRole("button", { name: "Move event Drag locked" }).count(), 0);
    await dragTo(cell(week[2]).getByRole("button", { name: "Drag locked", exact: true }), cell(week[4]));
    await cell(week[2]).getByRole("button", { name: "Unlock event Drag locked" }).click();
    await cell(week[2]).getByRole("button", { name: "Lock event Drag locked" }).waitFor();
    const writes = (await receivedRequests(`/calendar/events/${locked.id}`)).filter((request) => request.method === "PATCH");
    assert.deepEqual(
      writes.map((request) => request.body),
      [{ is_schedule_locked: true }, { is_schedule_locked: false }],
    );
    assert.equal((await event(locked.id)).start_date, week[2]);
  });

  it("moves a project task after the dependants question, then unlocks and resizes it", async () => {
    const range = await apiOk(
      "GET",
      `/calendar?start=${new Date().toISOString().slice(0, 10)}&end=${new Date(Date.now() + 20 * 86400000).toISOString().slice(0, 10)}`,
      token,
    );
    const chain = (title) => range.project_tasks.find((task) => task.project_name === "Oak Ave Bathroom" && task.title === title);
    const first = chain("Rough plumbing");
    await openWeek();
    await showWeekOf(first.scheduled_start);
    const week = await weekDates();
    const start = week.indexOf(first.scheduled_start);
    const target = week[start + 2];

    const bar = () => page.locator(`[data-calendar-task-id="${first.id}"]`).first();
    await dragTo(
      bar().getByRole("button", { name: "Drag project task Oak Ave Bathroom: Rough plumbing to another date" }),
      cell(target),
    );
    const question = page.getByRole("dialog", { name: "Move project task" });
    await question.waitFor();
    assert.match(
      await question.innerText(),
      /Dependent tasks may shift\.\s+Move Rough plumbing to [A-Z][a-z]{2} \d+, \d{4} and recalculate the project schedule\?/,
    );
    await question.getByRole("button", { name: "Move Task" }).click();
    await question.waitFor({ state: "detached" });
    await page.locator(`[data-calendar-task-id="${first.id}"][data-calendar-task-start="${target}"]`).first().waitFor();
    const schedules = (await receivedRequests(`/field-notes/tasks/${first.id}/schedule`)).map((request) => request.body);
    assert.deepEqual(schedules, [
      { scheduled_start: target, confirm_downstream_shift: false },
      { scheduled_start: target, confirm_downstream_shift: true },
    ]);
    const moved = await apiOk("GET", `/calendar?start=${week[0]}&end=${week[6]}`, token);
    const electrical = moved.project_tasks.find((task) => task.id === chain("Rough electrical").id);
    assert.ok(electrical.scheduled_start > target, "the dependant starts after the moved task");

    // The moved task is pinned: unlock it, then drag its finish one day later.
    await bar().getByRole("button", { name: "Unlock project task Oak Ave Bathroom: Rough plumbing" }).click();
    const handle = bar().getByRole("button", { name: "Resize project task Oak Ave Bathroom: Rough plumbing" });
    await handle.waitFor();
    const finish = week[start + 4];
    await dragTo(handle, cell(finish));
    await page.getByRole("dialog", { name: "Resize project task" }).getByRole("button", { name: "Resize Task" }).click();
    await page.locator(`[data-calendar-task-id="${first.id}"][data-calendar-task-finish="${finish}"]`).first().waitFor();
  });

  it("moves an exported event's Google copy with it, and puts the copy back when the service refuses", async () => {
    let week = await openWeek();
    // Early in the day, so it heads its day's list: the seed crowds the day after
    // tomorrow, and a later event could be folded under "More" there.
    const created = await createEvent({
      title: "Drag exported",
      start_date: week[1],
      end_date: week[1],
      start_time: "06:00",
      end_time: "07:00",
    });
    const copy = await apiOk("POST", "/calendar/synchronization/google/events", token, {
      calendar_id: "primary",
      external_event_id: null,
      title: "Drag exported",
      notes: null,
      all_day: false,
      start_date: `${week[1]}T06:00:00[America/Denver]`,
      end_date: `${week[1]}T07:00:00[America/Denver]`,
      timezone: "America/Denver",
      recurrence_rule: null,
    });
    await apiOk("PUT", `/calendar/events/${created.id}/exports/google`, token, {
      destination_calendar_id: encodeCalendar("primary"),
      external_event_id: encodeEvent(copy.external_event_id, "primary"),
      export_status: "exported",
      exported_event_version: created.version,
      exported_at: new Date().toISOString(),
      last_error: null,
    });
    const googleCopy = async () => (await googleEvents()).find((item) => item.title === "Drag exported");
    await page.reload();
    await page.locator("[data-calendar-view='week']").waitFor();
    week = await weekDates();

    let answer = saved(created.id);
    await dragTo(cell(week[1]).getByRole("button", { name: "Drag exported", exact: true }), cell(week[4]));
    await answer;
    await eventually(googleCopy, (item) => item.start_date.startsWith(`${week[4]}T06:00`), {
      message: "the copy on the new day",
    });
    const record = await eventually(
      () => event(created.id),
      (e) => e.exports[0]?.exported_event_version === e.version,
      { message: "the export record of the moved event" },
    );
    assert.equal(record.start_date, week[4]);

    await injectFault({
      path: `/calendar/events/${created.id}`,
      method: "PATCH",
      mode: "respond",
      status: 503,
      body: { detail: "The calendar store is unavailable." },
    });
    answer = saved(created.id);
    await dragTo(cell(week[4]).getByRole("button", { name: "Drag exported", exact: true }), cell(week[5]));
    assert.equal((await answer).status(), 503);
    await page.getByRole("status").filter({ hasText: "The calendar store is unavailable." }).waitFor();
    const restored = await eventually(googleCopy, (item) => item.start_date.startsWith(`${week[4]}T06:00`), {
      message: "the copy put back",
    });
    assert.equal(restored.external_id, copy.external_event_id);
    assert.equal((await event(created.id)).start_date, week[4]);
  });
});
