// An owner copies a project's schedule into a Google calendar as a new user
// would: chooses the business's destination, syncs, changes a task's hours and
// syncs again (its events move, none is duplicated), deletes an item and syncs
// (its events go), clears the destination (every event goes); archives a linked
// project, which first deletes its events, and nothing is archived while the
// provider is disconnected.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { DEMO_OWNER, apiGet, providerEvents, receivedRequests, setProviderConnected } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const PREFIX = "velmora-calendar:v1:";
const decode = (id) => JSON.parse(decodeURIComponent(id.slice(PREFIX.length)));

/** The live events VELMORA made in the owner's Google calendars, read back from the provider. */
async function googleEvents() {
  return (await providerEvents("google")).filter((event) => event.made_by_velmora);
}

describe("project calendar synchronization in a browser", () => {
  const browser = usePage({ apiSignIn: DEMO_OWNER });
  let page;
  let token;
  beforeEach(() => ({ page, apiToken: token } = browser));

  const api = async (path) => (await apiGet(path, token)).json();
  const projectOf = async (id) => (await api("/field-notes/projects?include_archived=true")).find((project) => project.id === id);
  const itemsOf = async (id) => (await api("/field-notes?include_archived=true")).filter((item) => item.project_id === id);

  /** Every event id the project links now: its map's and its items'. */
  async function linkedIds(projectId) {
    const project = await projectOf(projectId);
    const state = project?.calendar_sync_state ? JSON.parse(project.calendar_sync_state) : {};
    const ids = Object.values(state).map((entry) => entry.externalEventId);
    for (const item of await itemsOf(projectId)) if (item.apple_event_id) ids.push(item.apple_event_id);
    return { state, ids: new Set(ids.filter(Boolean)) };
  }

  const open = (path) => browser.open(path);

  /** The task's row once the page has focused and centred it (nothing moves under a click after that). */
  async function focusedTask(taskId) {
    await taskRow(taskId).waitFor();
    await eventually(
      () => page.evaluate(() => document.activeElement?.id),
      (id) => id === `project-task-${taskId}`,
      { message: "the task focused" },
    );
    return taskRow(taskId);
  }

  const panel = () => page.getByRole("region", { name: "Schedule" });
  const calendarStatus = () => panel().getByRole("status", { name: "Calendar status" });
  const taskRow = (id) => page.locator(`#project-task-${id}`);

  async function syncAndWait() {
    await panel().getByRole("button", { name: "Sync Timeline Tasks" }).click();
    await calendarStatus()
      .getByText(/^Calendar synced /)
      .waitFor();
    await panel()
      .getByText(/^0 calendar task or cleanup changes pending • Last synced /)
      .waitFor();
  }

  it("syncs a project's task days, moves them when the hours change, removes a deleted task's and clears them all", async () => {
    const business = (await api("/businesses")).businesses.find((entry) => entry.id === 2);
    const items = await api("/field-notes?business_id=2");
    const projects = await api("/field-notes/projects?business_id=2");
    const scheduledTasks = (project) =>
      items.filter(
        (item) =>
          item.project_id === project.id && item.category === "project_tasks" && item.scheduled_workday_allocations?.length > 0,
      );
    const project = projects.find(
      (entry) => entry.project_type === "service" && entry.start_date && scheduledTasks(entry).length >= 2,
    );
    const [changed, removed] = scheduledTasks(project);

    await open(`/app/projects?projectId=${project.id}&taskId=${changed.id}`);
    await page.getByRole("heading", { name: project.name, level: 2, exact: true }).waitFor();
    await page.getByRole("button", { name: "Schedule", exact: true }).click();
    await panel().getByRole("button", { name: "Calendar: Choose" }).click();
    await panel()
      .getByRole("combobox", { name: `${business.name} calendar destination` })
      .selectOption({ label: "Crew Schedule" });
    await calendarStatus().getByText(`${business.name} will sync project timeline tasks to Crew Schedule.`).waitFor();
    await panel()
      .getByText(/^[1-9]\d* calendar task or cleanup changes pending$/)
      .waitFor();

    await syncAndWait();
    await taskRow(changed.id).getByText("Calendar synced", { exact: true }).waitFor();
    const first = await linkedIds(project.id);
    const inCrew = (events) => events.filter((event) => event.title.startsWith(`${project.name}: `));
    const crewIds = (events) => new Set(inCrew(events).map((event) => event.external_id));
    assert.deepEqual(crewIds(await googleEvents()), new Set([...first.ids].map((id) => decode(id).id)));
    assert.ok(inCrew(await googleEvents()).every((event) => event.calendar_id === "crew-schedule@group.calendar.google.test"));
    const changedKeys = Object.keys(first.state).filter((key) => key.startsWith(`task_workday:${changed.id}:`));
    assert.equal(changedKeys.length, changed.scheduled_workday_allocations.length);

    // More hours, a new schedule, another sync: the task's events move and grow, none is duplicated.
    const row = taskRow(changed.id);
    await row.getByRole("button", { name: "Edit project item hours" }).click();
    const hours = Number(changed.estimated_hours) + 16;
    await row.getByRole("spinbutton", { name: "Estimated Hours" }).fill(String(hours));
    await row.getByRole("button", { name: "Save project item" }).click();
    await row.getByText(`Est: ${Number.isInteger(hours) ? hours : hours.toFixed(1)} hrs`, { exact: true }).waitFor();
    // The hours alone leave the scheduled days, and so the events, as they are; a new schedule moves them.
    await row.getByText("Calendar synced", { exact: true }).waitFor();
    await panel().getByRole("button", { name: "Generate Schedule" }).click();
    await eventually(
      async () =>
        JSON.stringify((await itemsOf(project.id)).find((item) => item.id === changed.id).scheduled_workday_allocations),
      (days) => days !== JSON.stringify(changed.scheduled_workday_allocations),
      { message: "the task scheduled again" },
    );
    await row.getByText("Calendar pending", { exact: true }).waitFor();
    await syncAndWait();
    await taskRow(changed.id).getByText("Calendar synced", { exact: true }).waitFor();
    const second = await linkedIds(project.id);
    const changedNow = (await itemsOf(project.id)).find((item) => item.id === changed.id);
    const newKeys = Object.keys(second.state).filter((key) => key.startsWith(`task_workday:${changed.id}:`));
    assert.equal(newKeys.length, changedNow.scheduled_workday_allocations.length);
    const events = await googleEvents();
    assert.deepEqual(crewIds(events), new Set([...second.ids].map((id) => decode(id).id)));
    assert.equal(inCrew(events).length, crewIds(events).size);
    // The task's earlier events were moved to its new days, not deleted and made again.
    const oldIds = new Set(changedKeys.map((key) => first.state[key].externalEventId));
    const kept = newKeys.filter((key) => oldIds.has(second.state[key].externalEventId));
    assert.equal(kept.length, Math.min(changedKeys.length, newKeys.length));

    // A deleted task's events go with the next sync.
    const removedIds = Object.entries(second.state)
      .filter(([key]) => key.startsWith(`task_workday:${removed.id}:`))
      .map(([, entry]) => decode(entry.externalEventId).id);
    assert.ok(removedIds.length > 0);
    await page.goto(`/app/projects?projectId=${project.id}&taskId=${removed.id}`);
    const removedRow = await focusedTask(removed.id);
    await removedRow.getByText("Calendar synced", { exact: true }).waitFor();
    const deletion = page.waitForResponse(
      (response) => response.url().endsWith(`/field-notes/${removed.id}`) && response.request().method() === "DELETE",
    );
    await removedRow.getByRole("button", { name: "Delete project item" }).click();
    assert.equal((await deletion).status(), 204);
    await removedRow.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Schedule", exact: true }).click();
    await panel()
      .getByText(/^[1-9]\d* calendar task or cleanup changes pending/)
      .waitFor();
    await syncAndWait();
    const remaining = crewIds(await googleEvents());
    for (const id of removedIds) assert.ok(!remaining.has(id), "the deleted task's event is gone");
    assert.deepEqual(remaining, new Set([...(await linkedIds(project.id)).ids].map((id) => decode(id).id)));

    // No destination: every linked event of the business's projects is deleted first.
    await panel()
      .getByRole("combobox", { name: `${business.name} calendar destination` })
      .selectOption({ label: "Choose Calendar" });
    await calendarStatus().getByText(`${business.name} no longer has a calendar destination assignment.`).waitFor();
    assert.deepEqual(inCrew(await googleEvents()), []);
    assert.equal((await linkedIds(project.id)).ids.size, 0);
    assert.equal((await api("/businesses")).businesses.find((entry) => entry.id === 2).apple_calendar_id, null);
  });

  it("archives a linked project only after its events are deleted, and not at all while the provider is disconnected", async () => {
    const projects = await api("/field-notes/projects?business_id=2");
    const linked = projects.find((entry) => entry.calendar_sync_state);
    const seeded = [...(await linkedIds(linked.id)).ids].map((id) => decode(id).id);
    assert.ok(seeded.length >= 3);
    const live = async () => new Set((await googleEvents()).map((event) => event.external_id));
    const before = await live();
    assert.ok(seeded.every((id) => before.has(id)));

    // No provider connected: the demo owner's Microsoft account goes too.
    await setProviderConnected("google", false);
    await setProviderConnected("microsoft", false);
    await open(`/app/projects?projectId=${linked.id}`);
    await page.getByRole("heading", { name: linked.name, level: 2, exact: true }).waitFor();
    const archive = async () => {
      const manage = page.getByRole("button", { name: "Manage Project" });
      if ((await manage.getAttribute("aria-expanded")) !== "true") await manage.click();
      await page.getByRole("button", { name: "Archive", exact: true }).click();
      await page.getByRole("button", { name: "Archive Project" }).click();
    };
    await archive();
    await page
      .getByText("Calendar Synchronization access is required to remove linked events before deleting this project.")
      .waitFor();
    const archiveRequests = async () =>
      (await receivedRequests(`/field-notes/projects/${linked.id}`)).filter((entry) => entry.method === "DELETE");
    assert.deepEqual(await archiveRequests(), []);
    assert.equal((await projectOf(linked.id)).archived_at, null);

    await setProviderConnected("google", true);
    await page.getByRole("button", { name: "Archive Project" }).click();
    await eventually(
      async () => (await projectOf(linked.id)).archived_at,
      (archivedAt) => archivedAt !== null,
      { message: "the project archived" },
    );
    const ids = await live();
    for (const id of seeded) assert.ok(!ids.has(id), "each linked event was deleted");
    assert.equal((await linkedIds(linked.id)).ids.size, 0);
    assert.equal((await archiveRequests()).length, 1);
  });
});
