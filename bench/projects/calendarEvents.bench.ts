// The calendar events and the pending count of one project, as the Schedule
// panel and the item chips compute them on every render: a project of 1,000
// scheduled tasks (5,000 work days) and 50 dated timeline items, fully synced
// so that every day's signature is compared (target ≤ 100 ms each), beside a
// seeded-size project of 20 tasks as the yardstick.
//
//   npx vitest bench --run --root . bench/projects/calendarEvents.bench.ts
import { bench, describe } from "vitest";
import type { ProjectItem } from "../../src/records/projects/projectRecords";
import {
  calendarEventsForItem,
  countPendingCalendarChanges,
  itemCalendarChip,
  itemCalendarSignature,
  taskWorkdayEvents,
  taskWorkdayKey,
  workdayEventSignature,
  type ProjectCalendarSyncState,
} from "../../src/features/field-notes/calendar-sync/lib/projectCalendarEvents";
import { makeItem, makeProject } from "../../src/features/field-notes/lib/testRecords";

const ZONE = "America/Denver";
const DESTINATION = "velmora-calendar:v1:destination";
const TITLES = ["Demolition", "Frame walls", "Rough plumbing", "Hang drywall", "Prime and paint", "Install flooring"];

function addDays(date: string, days: number): string {
  return new Date(Date.parse(`${date}T12:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);
}

/** A synced project: tasks of five 8-hour days each (service split), timeline items, and the map a run would store. */
function syncedProject(tasks: number, timelineItems: number) {
  const items: ProjectItem[] = [];
  const state: ProjectCalendarSyncState = {};
  for (let index = 0; index < tasks; index += 1) {
    const start = addDays("2026-01-05", (index % 200) * 7);
    const allocations = Array.from({ length: 5 }, (_, day) => ({
      date: addDays(start, day),
      hours: index % 4 === 0 ? "7.5" : 8,
    }));
    const task = makeItem({
      id: index + 1,
      project_id: 1,
      title: `${TITLES[index % TITLES.length]} ${index}`,
      notes: index % 3 === 0 ? "Crew of two; bring the long ladder" : null,
      estimated_hours: 40,
      scheduled_start: start,
      scheduled_finish: allocations[4].date,
      scheduled_workday_allocations: allocations,
      item_time: index % 5 === 0 ? "06:30" : null,
    });
    for (const day of taskWorkdayEvents(task, ZONE)) {
      state[taskWorkdayKey(task.id, day.workDate as string)] = {
        kind: "task_workday",
        taskId: task.id,
        date: day.workDate as string,
        externalEventId: `event-${task.id}-${day.workDate}`,
        calendarId: DESTINATION,
        signature: workdayEventSignature(task, day),
        error: null,
        title: task.title,
      };
    }
    items.push({
      ...task,
      apple_event_id: `event-${task.id}`,
      apple_calendar_id: DESTINATION,
      calendar_sync_hash: itemCalendarSignature(task, undefined, ZONE),
    });
  }
  for (let index = 0; index < timelineItems; index += 1) {
    const item = makeItem({
      id: 100_000 + index,
      project_id: 1,
      category: "timeline",
      title: `Milestone ${index}`,
      item_date: addDays("2026-01-05", index * 3),
      item_time: index % 2 ? "09:30:00" : null,
    });
    items.push({
      ...item,
      apple_event_id: `event-t${index}`,
      apple_calendar_id: DESTINATION,
      calendar_sync_hash: itemCalendarSignature(item, undefined, ZONE),
    });
  }
  return { project: makeProject({ id: 1, calendar_sync_state: JSON.stringify(state) }), items };
}

describe("project calendar events and pending count", () => {
  const seeded = syncedProject(20, 10);
  const large = syncedProject(1_000, 50);
  for (const [label, { project, items }] of [
    ["seeded size: 20 tasks (100 work days), 10 timeline items", seeded],
    ["1,000 tasks (5,000 work days), 50 timeline items", large],
  ] as const) {
    bench(`events and signatures of every item — ${label}`, () => {
      for (const item of items) {
        calendarEventsForItem(item, ZONE);
        itemCalendarSignature(item, undefined, ZONE);
      }
    });
    bench(`pending count — ${label}`, () => {
      if (countPendingCalendarChanges(project, items, DESTINATION, ZONE) !== 0)
        throw new Error("the synced project has changes pending");
    });
    bench(`item chips — ${label}`, () => {
      for (const item of items) itemCalendarChip(item, { timezone: ZONE });
    });
  }
});
