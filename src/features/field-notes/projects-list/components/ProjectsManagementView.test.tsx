import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { encodeProviderEventId } from "@/features/calendar/sync/calendarSynchronization";
import { renderProjectsPage as renderPage, where } from "@/features/field-notes/testing/renderProjectsPage";
import { makeItem } from "@/features/field-notes/lib/testRecords";
import { fixtureProjects, type ServiceFixtures } from "@/features/field-notes/testing/testProjectsService";

const PROJECT_KEY = "project-velmora-active-project:owner%40example.com";
const WORKSPACE_KEY = "project-velmora-field-notes-workspace:owner%40example.com";

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("projects page", () => {
  it("opens on the primary business's cards and opens a project from a card", async () => {
    const user = userEvent.setup();
    renderPage();
    const deck = await screen.findByRole("button", { name: "Open project Deck" });
    expect(deck).toHaveTextContent("Service · In Progress");
    expect(deck).toHaveTextContent("2 Tasks · 1 Complete");
    expect(screen.getByRole("button", { name: "Open project Library" })).toHaveTextContent("1 Timeline Item · 0 Complete");
    expect(screen.getByRole("button", { name: "Open project Old Shop" })).toHaveTextContent("Project Work");
    expect(screen.queryByRole("button", { name: "Open project Shed" })).toBeNull();
    expect(screen.getByRole("button", { name: "New Project" })).toBeEnabled();

    await user.click(deck);
    await waitFor(() => expect(where()).toBe("/app/projects?projectId=10"));
    expect(localStorage.getItem(PROJECT_KEY)).toBe("10");
    expect(localStorage.getItem(WORKSPACE_KEY)).toBe("2");
    await user.click(screen.getByRole("button", { name: "Summary" }));
    const summary = screen.getByRole("region", { name: "Summary" });
    expect(summary).toHaveTextContent("60% Complete • 4 hrs Remaining");
    expect(within(summary).getByText("Similar Projects Found").nextSibling).toHaveTextContent("2");

    await user.click(screen.getByRole("button", { name: "All Projects" }));
    await screen.findByRole("button", { name: "Open project Deck" });
    expect(where()).toBe("/app/projects");
    expect(localStorage.getItem(PROJECT_KEY)).toBeNull();
  });

  it("reads the items and the projects once each, and refreshes them once each when the window regains focus", async () => {
    const service = renderPage();
    await screen.findByRole("button", { name: "Open project Deck" });
    const listReads = () =>
      service.sent
        .filter(({ method, path }) => method === "GET" && /^\/field-notes(\/projects)?(\?|$)/.test(path))
        .map(({ path }) => path);
    await waitFor(() => expect(listReads()).toHaveLength(2));
    expect(listReads().sort()).toEqual(["/field-notes/projects?include_archived=true", "/field-notes?include_archived=true"]);
    window.dispatchEvent(new Event("visibilitychange"));
    window.dispatchEvent(new Event("focus"));
    await waitFor(() => expect(listReads()).toHaveLength(4));
    expect(new Set(listReads()).size).toBe(2);
  });

  it("disables New Project for every workspace and returns from another business to the workspace before", async () => {
    const user = userEvent.setup();
    renderPage();
    await screen.findByRole("button", { name: "Open project Deck" });
    await user.click(screen.getByRole("combobox", { name: "Project selector" }));
    await user.click(within(screen.getByRole("group", { name: "Canyon Remodeling" })).getByRole("option", { name: "Shed" }));
    await screen.findByRole("heading", { name: "Shed" });
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveValue("3");
    await user.click(screen.getByRole("button", { name: "All Projects" }));
    await screen.findByRole("button", { name: "Open project Deck" });
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveValue("2");
    await user.selectOptions(screen.getByRole("combobox", { name: "Workspace" }), "all");
    await screen.findByRole("button", { name: "Open project Shed" });
    expect(screen.getByRole("button", { name: "New Project" })).toBeDisabled();
  });

  it.each([
    ["an archived project opens in archived mode", "/app/projects?projectId=13&photos=1", "Barn"],
    ["a link in hexadecimal names the same project", "/app/projects?projectId=0xd", "Barn"],
  ])("%s", async (_name, path, heading) => {
    renderPage(path);
    await screen.findByRole("heading", { name: heading });
    expect(screen.getByText("Archived Projects is read-only. Restore a project before adding new items.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "New Project" })).toBeDisabled();
  });

  it.each(["999", "abc", "0"])("drops a link id %s that names no project and keeps the other parameters", async (id) => {
    renderPage(`/app/projects?projectId=${id}&photos=1`);
    await screen.findByRole("button", { name: "Open project Deck" });
    await waitFor(() => expect(where()).toBe(id === "999" ? "/app/projects?photos=1" : `/app/projects?projectId=${id}&photos=1`));
  });

  it("opens the Photos panel from the link", async () => {
    renderPage("/app/projects?projectId=10&photos=1");
    await screen.findByRole("heading", { name: "Deck" });
    expect(screen.getByRole("button", { name: "Photos" })).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByRole("region", { name: "Photos" })).toBeVisible();
  });

  it("keeps the dialog and its values when a create fails, then opens the created project", async () => {
    const user = userEvent.setup();
    let fail = true;
    const created = { ...fixtureProjects()[0], id: 50, name: "Porch" };
    const service = renderPage("/app/projects", {
      "POST /field-notes/projects": (_body, fixtures) => {
        if (fail) return json(422, { detail: [{ loc: ["body", "name"], type: "string_too_long", msg: "Too long" }] });
        fixtures.projects.push(created);
        return json(201, created);
      },
    });
    await user.click(await screen.findByRole("button", { name: "New Project" }));
    await user.type(screen.getByRole("textbox", { name: "Project name" }), "  Porch ");
    await user.click(screen.getByRole("button", { name: "Create Project" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Name: Too long");
    expect(screen.getByRole("textbox", { name: "Project name" })).toHaveValue("  Porch ");
    fail = false;
    await user.click(screen.getByRole("button", { name: "Create Project" }));
    await screen.findByRole("heading", { name: "Porch" });
    // The router applies the address in a transition, after the state it goes with.
    await waitFor(() => expect(where()).toBe("/app/projects?projectId=50"));
    expect(localStorage.getItem(PROJECT_KEY)).toBe("50");
    expect(service.writes().map((request) => request.body)).toEqual([
      { business_id: 2, name: "Porch", project_type: "service" },
      { business_id: 2, name: "Porch", project_type: "service" },
    ]);
  });

  it("renames with undo, and keeps the typed name when a rename fails", async () => {
    const user = userEvent.setup();
    let answer = () => json(200, {});
    const service = renderPage("/app/projects?projectId=10", { "PATCH /field-notes/projects/10": () => answer() });
    await user.click(await screen.findByRole("button", { name: "Edit project name" }));
    const field = screen.getByRole("textbox", { name: "Project name" });
    await user.clear(field);
    await user.type(field, "Back Deck");
    await user.click(screen.getByRole("button", { name: "Save project name" }));
    await screen.findByText("Project renamed.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() =>
      expect(service.writes().map((request) => request.body)).toEqual([{ name: "Back Deck" }, { name: "Deck" }]),
    );

    answer = () => json(403, { detail: "Only an owner or administrator can change projects." });
    await user.click(screen.getByRole("button", { name: "Edit project name" }));
    await user.clear(screen.getByRole("textbox", { name: "Project name" }));
    await user.type(screen.getByRole("textbox", { name: "Project name" }), "Mine");
    await user.click(screen.getByRole("button", { name: "Save project name" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Only an owner or administrator can change projects.");
    expect(screen.getByRole("textbox", { name: "Project name" })).toHaveValue("Mine");
  });

  it("never archives a project with calendar links and sends nothing", async () => {
    const user = userEvent.setup();
    const service = renderPage("/app/projects?projectId=11");
    await screen.findByRole("heading", { name: "Library" });
    await user.click(screen.getByRole("button", { name: "Manage Project" }));
    await user.click(screen.getByRole("button", { name: "Archive" }));
    await user.click(screen.getByRole("button", { name: "Archive Project" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Calendar Synchronization access is required to remove linked events before deleting this project.",
    );
    expect(service.writes()).toEqual([]);
  });

  describe("a project with linked calendar events", () => {
    const itemEvent = encodeProviderEventId("google", "g-item", "primary");
    const milestoneEvent = encodeProviderEventId("google", "g-start", "primary");
    const linkLibrary = ({ projects, items }: ServiceFixtures) => {
      Object.assign(
        projects.find((project) => project.id === 11)!,
        {
          calendar_sync_state: JSON.stringify({ start_date: { externalEventId: milestoneEvent, title: "" } }),
          calendar_synced_at: "2026-12-01T10:00:00Z",
        },
      );
      Object.assign(
        items.find((item) => item.id === 102)!,
        { apple_event_id: itemEvent, apple_calendar_id: "c", calendar_sync_hash: "h" },
      );
    };
    const connected = () => json(200, [{ provider: "google", connected: true, configured: true }]);
    const deleted = () => json(200, { deleted: true, missing: false });

    async function archiveLibrary() {
      const user = userEvent.setup();
      await screen.findByRole("heading", { name: "Library" });
      await user.click(screen.getByRole("button", { name: "Manage Project" }));
      await user.click(screen.getByRole("button", { name: "Archive" }));
      await user.click(screen.getByRole("button", { name: "Archive Project" }));
    }

    it("deletes the events first; when the archive then fails they stay deleted and the project stays", async () => {
      const service = renderPage(
        "/app/projects?projectId=11",
        {
          "GET /calendar/synchronization/connections": connected,
          "DELETE /calendar/synchronization/google/events/g-item": deleted,
          "DELETE /calendar/synchronization/google/events/g-start": deleted,
          "PATCH /field-notes/102": () => json(200, {}),
          "PATCH /field-notes/projects/11": (body, { projects }) => json(200, { ...projects[1], ...(body as object) }),
          "DELETE /field-notes/projects/11": () => json(503, { detail: "The service is busy." }),
        },
        linkLibrary,
      );
      await archiveLibrary();
      expect(await screen.findByRole("alert")).toHaveTextContent("The service is busy.");
      expect(service.writes().map(({ method, path }) => `${method} ${path}`)).toEqual([
        "DELETE /calendar/synchronization/google/events/g-item?calendar_id=primary",
        "PATCH /field-notes/102",
        "DELETE /calendar/synchronization/google/events/g-start?calendar_id=primary",
        "PATCH /field-notes/projects/11",
        "DELETE /field-notes/projects/11",
      ]);
      const writes = service.writes();
      expect(writes[1].body).toEqual({
        apple_event_id: null,
        apple_calendar_id: null,
        calendar_synced_at: null,
        calendar_sync_error: null,
        calendar_sync_hash: null,
      });
      expect(writes[3].body).toEqual({ calendar_sync_state: null, calendar_synced_at: null });
      expect(screen.getByRole("heading", { name: "Library" })).toBeInTheDocument();
    });

    it("archives nothing when an event cannot be deleted", async () => {
      const service = renderPage(
        "/app/projects?projectId=11",
        {
          "GET /calendar/synchronization/connections": connected,
          "DELETE /calendar/synchronization/google/events/g-item": deleted,
          "DELETE /calendar/synchronization/google/events/g-start": () =>
            json(409, { detail: "Google Calendar is not connected." }),
          "PATCH /field-notes/102": () => json(200, {}),
          "PATCH /field-notes/projects/11": (body, { projects }) => json(200, { ...projects[1], ...(body as object) }),
        },
        linkLibrary,
      );
      await archiveLibrary();
      expect(await screen.findByRole("alert")).toHaveTextContent(
        "Linked calendar events could not be removed. Project Start: Google Calendar is not connected.",
      );
      const paths = service.writes().map(({ method, path }) => `${method} ${path}`);
      expect(paths).not.toContain("DELETE /field-notes/projects/11");
      // The failed entry is kept with its error for the next attempt; the last synced time stays.
      const stored = service.writes().find((request) => request.path === "/field-notes/projects/11")!.body as {
        calendar_sync_state: string;
      };
      expect(stored).toEqual({ calendar_sync_state: expect.any(String) });
      expect(JSON.parse(stored.calendar_sync_state)).toEqual({
        start_date: { externalEventId: milestoneEvent, title: "", error: "Google Calendar is not connected." },
      });
    });
  });

  it("shows the deletion impact, refuses a blocked deletion and shows the reason as text", async () => {
    const user = userEvent.setup();
    const service = renderPage("/app/projects?projectId=10", {
      "GET /field-notes/projects/10/deletion-impact": () =>
        json(200, {
          can_delete: false,
          blocked_reason: "<b>Invoices</b> exist.",
          project_items: 1,
          project_sections: 1,
          subcontractor_assignments: 0,
          calendar_events_preserved: 1,
          equipment_reservations_preserved: 0,
          subcontractor_schedules_preserved: 0,
          subcontractor_payments_preserved: 0,
        }),
    });
    await screen.findByRole("heading", { name: "Deck" });
    await user.click(screen.getByRole("button", { name: "Manage Project" }));
    await user.click(screen.getByRole("button", { name: "Permanently Delete" }));
    const dialog = await screen.findByRole("alertdialog", { name: "Permanently delete Deck?" });
    await within(dialog).findByText(/1 project item, 1 section, and 0 subcontractor assignments\./);
    expect(dialog).toHaveTextContent(
      "1 linked calendar, reservation, schedule, and payment record is kept without this project link.",
    );
    expect(within(dialog).getByRole("alert")).toHaveTextContent("<b>Invoices</b> exist.");
    expect(within(dialog).getByRole("button", { name: "Permanently Delete" })).toBeDisabled();
    expect(service.writes()).toEqual([]);
  });

  it("archives and moves to the next project of the business", async () => {
    const user = userEvent.setup();
    const service = renderPage("/app/projects?projectId=10", {
      "DELETE /field-notes/projects/10": () => new Response(null, { status: 204 }),
    });
    await screen.findByRole("heading", { name: "Deck" });
    await user.click(screen.getByRole("button", { name: "Manage Project" }));
    await user.click(screen.getByRole("button", { name: "Archive" }));
    await user.click(screen.getByRole("button", { name: "Archive Project" }));
    await waitFor(() => expect(where()).toBe("/app/projects?projectId=11"));
    expect(service.writes()).toEqual([{ method: "DELETE", path: "/field-notes/projects/10", body: undefined }]);
  });

  describe("the task the address names", () => {
    const hiddenTasks = () =>
      json(200, [
        {
          id: 70,
          project_id: 10,
          project_name: "Deck",
          category: "project_tasks",
          title: "Tasks",
          is_visible: false,
          position: 0,
        },
      ]);

    it.each([
      ["a collapsed task section", {}],
      ["a hidden task section", { "GET /field-notes/sections": hiddenTasks }],
    ])("opens %s, focuses the row without scrolling, then centres it", async (_name, writes) => {
      localStorage.setItem("project-velmora-project-section-accordion", "[]");
      const calls: string[] = [];
      const focus = vi.spyOn(HTMLElement.prototype, "focus").mockImplementation(function (
        this: HTMLElement,
        options?: FocusOptions,
      ) {
        if (this.id === "project-task-100") calls.push(`focus ${JSON.stringify(options)}`);
      });
      Element.prototype.scrollIntoView = vi.fn(function (this: Element, options?: boolean | ScrollIntoViewOptions) {
        if (this.id === "project-task-100") calls.push(`scroll ${JSON.stringify(options)}`);
      });
      renderPage("/app/projects?projectId=10&taskId=100", writes);
      await screen.findByRole("heading", { name: "Deck" });
      await waitFor(() => expect(calls).toEqual(['focus {"preventScroll":true}', 'scroll {"block":"center"}']));
      expect(screen.getByRole("button", { name: "Collapse section: Tasks" })).toHaveAttribute("aria-expanded", "true");
      expect(JSON.parse(localStorage.getItem("project-velmora-project-section-accordion")!)).toEqual(["10:project_tasks"]);
      focus.mockRestore();
    });

    it.each([
      ["a task of another project", "/app/projects?projectId=10&taskId=104", "Deck"],
      ["an item that is no task", "/app/projects?projectId=11&taskId=102", "Library"],
    ])("ignores %s", async (_name, path, heading) => {
      localStorage.setItem("project-velmora-project-section-accordion", "[]");
      Element.prototype.scrollIntoView = vi.fn();
      renderPage(path);
      await screen.findByRole("heading", { name: heading });
      expect(Element.prototype.scrollIntoView).not.toHaveBeenCalled();
      expect(screen.queryByRole("button", { name: "Collapse section: Tasks" })).toBeNull();
    });
  });

  it("opens a group without a project with its sections and rows, without ordering or adding", async () => {
    const user = userEvent.setup();
    renderPage();
    await user.click(await screen.findByRole("button", { name: "Open project Old Shop" }));
    await screen.findByRole("heading", { name: "Old Shop" });
    const tasks = screen.getByRole("region", { name: "Tasks" });
    expect(tasks).toHaveTextContent("1 item");
    expect(within(tasks).getByText("Sweep")).toBeInTheDocument();
    expect(within(tasks).getByRole("button", { name: "Mark complete" })).toBeInTheDocument();
    expect(within(tasks).queryByRole("button", { name: /^Drag to reorder/ })).toBeNull();
    expect(within(tasks).queryByRole("button", { name: /^Move Sweep/ })).toBeNull();
    expect(screen.queryByRole("button", { name: "Add Task" })).toBeNull();
    await user.click(within(tasks).getByRole("button", { name: "Collapse section: Tasks" }));
    expect(within(tasks).queryByText("Sweep")).toBeNull();
    expect(JSON.parse(localStorage.getItem("project-velmora-project-section-accordion")!)).toEqual([]);
  });

  it("draws a long group without a project a hundred rows at a time, keeping an open edit form", async () => {
    const user = userEvent.setup();
    renderPage("/app/projects", {}, ({ items }) => {
      // After "Sweep" (position 103): "Chore 002" … "Chore 250".
      for (let index = 2; index <= 250; index += 1) {
        const title = `Chore ${String(index).padStart(3, "0")}`;
        items.push(
          makeItem({
            id: 2000 + index,
            business_id: 2,
            project_id: null,
            project_name: "Old Shop",
            title,
            position: 200 + index,
          }),
        );
      }
    });
    await user.click(await screen.findByRole("button", { name: "Open project Old Shop" }));
    const tasks = await screen.findByRole("region", { name: "Tasks" });
    expect(tasks).toHaveTextContent("250 items");
    const titles = () =>
      within(tasks)
        .getAllByText(/^(Sweep|Chore \d{3})$/)
        .map((title) => title.textContent);
    expect(titles()).toHaveLength(100);
    expect([titles()[0], titles()[1], titles().at(-1)]).toEqual(["Sweep", "Chore 002", "Chore 100"]);

    await user.click(within(tasks).getAllByRole("button", { name: "Edit project item hours" })[0]);
    await user.type(within(tasks).getByRole("textbox", { name: "Project item title" }), " the floor");
    await user.click(within(tasks).getByRole("button", { name: "Show more (100 of 250)" }));
    await user.click(within(tasks).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(within(tasks).queryByRole("button", { name: /^Show more/ })).toBeNull();
    // Every other row drawn, in order, and the form still holds what was typed.
    expect(titles()).toHaveLength(249);
    expect([titles()[0], titles().at(-1)]).toEqual(["Chore 002", "Chore 250"]);
    expect(within(tasks).getByRole("textbox", { name: "Project item title" })).toHaveValue("Sweep the floor");
  });
});
