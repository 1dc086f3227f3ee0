// Dragging on the calendar in the real executable under Xvfb, with the mouse
// driven through WebDriver pointer actions (so WebKit's own pointer events,
// pointer capture and hit testing): an event's grip dragged onto another day
// of the week, and a project task's resize handle dragged one day later,
// answering the dependants question. The stand-in shows the event's new day
// and the task's new finish.
import { before, it } from "node:test";
import assert from "node:assert/strict";
import { describeDesktop, useDesktopShell } from "../support/desktopFixture.mjs";
import { DEMO_OWNER, apiOk, apiSignIn, receivedRequests } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";
import { CHAIN_PROJECT_NAME } from "../../local-service/src/store/seed/calendarSchedules.mjs";

const WEEK = `document.querySelector("[data-calendar-view='week']")`;
const cell = (date) => `document.querySelector(${JSON.stringify(`[data-calendar-date="${date}"]`)})`;
const labelled = (name, within = "document") => `${within}.querySelector(${JSON.stringify(`[aria-label="${name}"]`)})`;
const byText = (label, within = "document") =>
  `[...${within}.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)})`;
const isoDay = (offset) => new Date(Date.now() + offset * 86400000).toISOString().slice(0, 10);
/** The seven dates of the Sunday-first week holding `date`. */
function sundayWeekOf(date) {
  const day = new Date(`${date}T00:00:00Z`);
  const sunday = day.getTime() - day.getUTCDay() * 86400000;
  return Array.from({ length: 7 }, (_, index) => new Date(sunday + index * 86400000).toISOString().slice(0, 10));
}

describeDesktop("calendar dragging in the desktop shell", () => {
  const desktop = useDesktopShell("calendar-drag", { account: DEMO_OWNER, path: "/app/calendar", beforeLaunch: storeTheWeek });
  let shell;
  let token;
  let firstTask;
  let chainWeek;
  let event;

  async function storeTheWeek() {
    token = await apiSignIn(DEMO_OWNER);
    // The seeded chain of dependent tasks starts on next week's Monday.
    const range = await apiOk("GET", `/calendar?start=${isoDay(-1)}&end=${isoDay(21)}`, token);
    firstTask = range.project_tasks.find((task) => task.project_name === CHAIN_PROJECT_NAME && task.title === "Rough plumbing");
    assert.ok(firstTask, "the seeded chain's first task");
    // The event lies in the chain's week (Sunday first), stored before the page first reads it.
    chainWeek = sundayWeekOf(firstTask.scheduled_start);
    event = await apiOk("POST", "/calendar/events", token, {
      category: "business",
      business_id: 2,
      timezone: "America/Denver",
      event_type: "general",
      title: "Shell drag pour",
      start_date: chainWeek[2],
      end_date: chainWeek[2],
      start_time: "09:00",
      end_time: "10:30",
    });
  }
  before(async () => {
    ({ shell } = desktop);
    await shell.waitFor(`return Boolean(${byText("week")});`, { message: "the calendar page" });
    await shell.click(byText("week"));
    await shell.waitFor(`return ${WEEK} !== null && document.querySelectorAll("[data-calendar-date]").length === 7;`, {
      message: "the week view",
    });
  });

  const weekDates = () =>
    shell.run(`return [...document.querySelectorAll("[data-calendar-date]")].map((cell) => cell.dataset.calendarDate);`);

  /** Steps forward week by week until `date` is shown; answers the week's dates, Sunday first. */
  async function showWeekOf(date) {
    for (let step = 0; step < 4; step += 1) {
      const week = await weekDates();
      if (week.includes(date)) return week;
      await shell.click(labelled("Next"));
      await shell.waitFor(
        `return document.querySelector("[data-calendar-date]")?.dataset.calendarDate !== ${JSON.stringify(week[0])};`,
        { message: "the next week" },
      );
    }
    throw new Error(`no week of ${date}`);
  }

  /**
   * Presses the element `handle` evaluates to (scrolled into the window) and drags it onto the
   * lower part of the day `target` evaluates to, kept inside the window: seeded items can make
   * a day taller than the window.
   */
  async function dragTo(handle, target) {
    const [from, to] = await shell.run(
      `const [handle, target] = [${handle}, ${target}];
       handle.scrollIntoView({ block: "center" });
       const a = handle.getBoundingClientRect();
       const b = target.getBoundingClientRect();
       const y = Math.max(b.top + 4, Math.min(b.top + b.height * 0.8, window.innerHeight - 12));
       return [{ x: a.left + a.width / 2, y: a.top + a.height / 2 }, { x: b.left + b.width / 2, y }];`,
    );
    await shell.drag(from, to);
  }

  it("moves an event to another day of the week by its grip", async () => {
    const week = await showWeekOf(firstTask.scheduled_start);
    assert.deepEqual(week, chainWeek);
    const grip = labelled("Move event Shell drag pour", cell(week[2]));
    await shell.waitFor(`return ${grip} !== null;`, { message: "the new event in its day" });

    await dragTo(grip, cell(week[4]));
    await shell.waitFor(`return ${labelled("Move event Shell drag pour", cell(week[4]))} !== null;`, {
      message: "the event on its new day",
    });
    const moved = await eventually(
      () => apiOk("GET", `/calendar/events/${event.id}`, token),
      (event) => event.start_date === week[4],
      {
        message: "the stored event on its new day",
      },
    );
    assert.deepEqual([moved.start_date, moved.end_date, moved.start_time, moved.end_time], [week[4], week[4], "09:00", "10:30"]);
    assert.equal(
      await shell.run(`return document.querySelector("section[aria-label='Edit Event']") === null;`),
      true,
      "the drop opened no editor",
    );
  });

  it("resizes a project task's finish by its handle after the dependants question", async () => {
    const week = await showWeekOf(firstTask.scheduled_start);
    const start = week.indexOf(firstTask.scheduled_start);
    const finish = week[start + 2];
    assert.ok(finish, "the new finish lies in the shown week");
    const name = `${CHAIN_PROJECT_NAME}: Rough plumbing`;
    const bar = `document.querySelector(${JSON.stringify(`[data-calendar-task-id="${firstTask.id}"]`)})`;
    const handle = labelled(`Resize project task ${name}`, bar);
    await shell.waitFor(`return ${handle} !== null;`, { message: "the task's resize handle" });

    await dragTo(handle, cell(finish));
    const question = labelled("Resize project task");
    await shell.waitFor(`return ${question} !== null;`, { message: "the dependants question" });
    await shell.click(byText("Resize Task", question));
    await shell.waitFor(
      `return document.querySelector(${JSON.stringify(`[data-calendar-task-id="${firstTask.id}"][data-calendar-task-finish="${finish}"]`)}) !== null;`,
      {
        message: "the task drawn to its new finish",
      },
    );
    const schedules = (await receivedRequests(`/field-notes/tasks/${firstTask.id}/schedule`)).map((request) => request.body);
    assert.deepEqual(schedules, [
      { scheduled_finish: finish, confirm_downstream_shift: false },
      { scheduled_finish: finish, confirm_downstream_shift: true },
    ]);
    const range = await apiOk("GET", `/calendar?start=${week[0]}&end=${week[6]}`, token);
    assert.equal(range.project_tasks.find((task) => task.id === firstTask.id)?.scheduled_finish, finish);
  });
});
