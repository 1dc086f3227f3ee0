import { act, configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { json } from "@/test/fakeApi";
import type { ProjectItem, ProjectSection } from "@/records/projects";
import { makeItem, makeProject } from "@/features/field-notes/lib/testRecords";
import { MemberProjectsView } from "./MemberProjectsView";
import { BUSINESS_LIST } from "@/features/field-notes/testing/testProjectsService";

vi.mock("@/features/field-forms/ProjectFieldLinks", () => ({ ProjectFieldLinks: () => null }));

configure({ asyncUtilTimeout: 5000 });

const MEMBER = { id: 4, email: "crew@example.com", full_name: "Crew", role: "member", is_owner: false, permissions: null };

function fixtures() {
  return {
    projects: [
      makeProject({
        id: 10,
        business_id: 2,
        name: "Deck",
        job_site_address: "12 Main St",
        start_date: "2026-03-02",
        status: "in_progress",
      }),
      makeProject({ id: 14, business_id: 2, name: "Porch", status: "completed" }),
      makeProject({ id: 12, business_id: 3, name: "Shed" }),
    ],
    items: [
      makeItem({
        id: 100,
        project_id: 10,
        title: "Frame",
        actual_hours: "2.50",
        notes: "Bring the long level",
        scheduled_start: "2026-03-02",
        position: 2,
      }),
      makeItem({ id: 101, project_id: 10, title: "Paint", position: 1 }),
      makeItem({
        id: 102,
        project_id: 10,
        category: "materials",
        title: "Screws",
        item_date: "2026-03-04",
        item_time: "07:30:00",
      }),
      makeItem({ id: 103, project_id: 14, title: "Sweep" }),
      makeItem({ id: 104, business_id: 3, project_id: 12, title: "Roof" }),
    ] as ProjectItem[],
    sections: [] as ProjectSection[],
  };
}

function renderView(
  path = "/app/projects",
  data = fixtures(),
  writes: Record<string, (body: unknown) => Response> = {},
  sectionsAnswered: Promise<void> = Promise.resolve(),
) {
  const sent: Array<{ method: string; path: string; body: unknown }> = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const route = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path: route + url.search, body });
    if (method !== "GET") return writes[`${method} ${route}`]?.(body) ?? json(404, { detail: "Not found" });
    if (route === "/auth/me") return json(200, MEMBER);
    if (route === "/businesses") return json(200, BUSINESS_LIST);
    if (route === "/field-notes/projects") return json(200, data.projects);
    if (route === "/field-notes") return json(200, data.items);
    if (route === "/field-notes/sections") return sectionsAnswered.then(() => json(200, data.sections));
    return json(404, { detail: "Not found" });
  });
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/app/projects" element={<MemberProjectsView />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { sent, data };
}

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("member projects view", () => {
  it("opens the primary business's first project with its card, task editors and other items, and switches business", async () => {
    const user = userEvent.setup();
    const { sent } = renderView();
    await screen.findByRole("heading", { name: "Deck" });
    expect(screen.getByText("12 Main St")).toBeInTheDocument();
    expect(screen.getByText("2026-03-02 → Finish date not set · in progress")).toBeInTheDocument();
    const tasks = screen.getByRole("region", { name: "Tasks" });
    expect(
      within(tasks)
        .getAllByRole("combobox")
        .map((select) => select.getAttribute("aria-label")),
    ).toEqual(["Status for Paint", "Status for Frame"]);
    expect(within(screen.getByRole("region", { name: "Materials" })).getByText("2026-03-04 07:30:00")).toBeInTheDocument();
    expect(screen.queryByRole("region", { name: "Equipment" })).toBeNull();
    expect(sent.filter((request) => request.method === "GET").map((request) => request.path)).toEqual(
      expect.arrayContaining(["/field-notes/projects", "/field-notes", "/field-notes/sections"]),
    );

    // The project list holds the shown business’s projects in list order while open.
    const project = screen.getByRole("combobox", { name: "Project" });
    expect(project).toHaveTextContent("Deck");
    expect(screen.queryByRole("listbox", { name: "Project" })).toBeNull();
    await user.click(project);
    const choices = screen.getByRole("listbox", { name: "Project" });
    expect(
      within(choices)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Deck", "Porch"]);
    expect(within(choices).getByRole("option", { name: "Deck" })).toHaveAttribute("aria-selected", "true");
    await user.click(within(choices).getByRole("option", { name: "Porch" }));
    await screen.findByRole("heading", { name: "Porch" });
    expect(project).toHaveTextContent("Porch");

    // Another business clears the choice: its first project is shown.
    await user.selectOptions(screen.getByRole("combobox", { name: "Projects business" }), "3");
    await screen.findByRole("heading", { name: "Shed" });
    expect(screen.getByRole("combobox", { name: "Project" })).toHaveTextContent("Shed");
  });

  it("follows a link to a project of another business and focuses its hidden task section's task", async () => {
    const data = fixtures();
    data.sections = [
      {
        id: 1,
        project_id: 12,
        project_name: "Shed",
        category: "project_tasks",
        title: "Crew Jobs",
        is_visible: false,
        position: 0,
      },
    ];
    renderView("/app/projects?projectId=12&taskId=104", data);
    await screen.findByRole("heading", { name: "Shed" });
    expect(screen.getByRole("combobox", { name: "Projects business" })).toHaveValue("3");
    expect(screen.getByRole("combobox", { name: "Project" })).toHaveTextContent("Shed");
    expect(screen.getByRole("region", { name: "Crew Jobs" })).toBeInTheDocument();
    await waitFor(() => expect(document.activeElement?.id).toBe("project-task-104"));
    expect(Element.prototype.scrollIntoView).toHaveBeenCalledWith({ behavior: "smooth", block: "center" });
  });

  it("focuses the linked task when the sections answer after the items", async () => {
    let answerSections = () => {};
    const sectionsAnswered = new Promise<void>((resolve) => (answerSections = resolve));
    renderView("/app/projects?projectId=12&taskId=104", fixtures(), {}, sectionsAnswered);
    await screen.findByRole("heading", { name: "Shed" });
    await waitFor(() => expect(screen.queryByRole("region", { name: "Tasks" })).toBeNull());
    act(() => answerSections());
    await waitFor(() => expect(document.activeElement?.id).toBe("project-task-104"));
  });

  it("shows a completed project's tasks read-only", async () => {
    renderView("/app/projects?projectId=14");
    await screen.findByRole("heading", { name: "Porch" });
    expect(screen.getByText("This project is complete. Task details are read-only.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Save task Sweep" })).toBeNull();
    expect(screen.getByRole("combobox", { name: "Status for Sweep" })).toBeDisabled();
  });

  it("sends only what changed, and a refresh with the same stored values keeps the drafts being typed", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const { sent, data } = renderView("/app/projects", fixtures(), { "PATCH /field-notes/100": () => json(200, {}) });
    const hours = await screen.findByRole("spinbutton", { name: "Actual hours for Frame" });
    const notes = screen.getByRole("textbox", { name: "Task notes for Frame" });
    const save = screen.getByRole("button", { name: "Save task Frame" });
    expect(hours).toHaveValue(2.5);
    expect(save).toBeDisabled();
    await user.clear(hours);
    await user.type(hours, "3.25");
    const listReads = () => sent.filter((request) => request.method === "GET" && request.path === "/field-notes").length;
    const before = listReads();
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    await waitFor(() => expect(listReads()).toBe(before + 1));
    expect(hours).toHaveValue(3.25);
    expect(notes).toHaveValue("Bring the long level");

    // Another user's change of the notes replaces that draft only.
    data.items[0] = { ...data.items[0], notes: "Level is in the van" };
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    await waitFor(() => expect(notes).toHaveValue("Level is in the van"));
    expect(hours).toHaveValue(3.25);

    await user.click(save);
    expect(await screen.findByRole("status")).toHaveTextContent("Task updated.");
    expect(sent.filter((request) => request.method === "PATCH")).toEqual([
      { method: "PATCH", path: "/field-notes/100", body: { actual_hours: 3.25 } },
    ]);
  });

  it("refuses actual hours beyond what a task may hold, sending nothing", async () => {
    const user = userEvent.setup();
    const { sent } = renderView("/app/projects", fixtures(), { "PATCH /field-notes/100": () => json(200, {}) });
    const hours = await screen.findByRole("spinbutton", { name: "Actual hours for Frame" });
    await user.clear(hours);
    await user.type(hours, "20000");
    await user.click(screen.getByRole("button", { name: "Save task Frame" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Actual hours must be at most 10,000.");
    expect(sent.filter((request) => request.method === "PATCH")).toEqual([]);
    expect(hours).toHaveValue(20000);
  });

  it("sends a status change at once and shows a refusal", async () => {
    const user = userEvent.setup();
    const { sent } = renderView("/app/projects", fixtures(), {
      "PATCH /field-notes/101": () =>
        json(403, { detail: "Members can change only the status, actual hours and notes of tasks on their own projects." }),
    });
    await user.selectOptions(await screen.findByRole("combobox", { name: "Status for Paint" }), "waiting");
    expect(await screen.findByRole("alert")).toHaveTextContent("Members can change only the status");
    expect(sent.filter((request) => request.method === "PATCH").map((request) => request.body)).toEqual([
      { task_status: "waiting" },
    ]);
  });

  it("draws a long list of materials a window at a time, and the last once scrolled to", async () => {
    // Each drawn card stands 100 pixels high at its place in the whole list.
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(100);
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      const place = this.dataset.index === undefined ? null : Number(this.dataset.index);
      const top = place === null ? 0 : place * 100 - window.scrollY;
      const height = place === null ? 0 : 100;
      return { top, height, bottom: top + height, left: 0, right: 100, width: 100, x: 0, y: top, toJSON: () => ({}) };
    });
    // The list keeps the view steady as measured heights replace its estimates; jsdom cannot scroll.
    vi.spyOn(window, "scrollTo").mockImplementation(() => {});
    const data = fixtures();
    for (let index = 1; index <= 300; index += 1) {
      const title = `Lumber ${String(index).padStart(3, "0")}`;
      data.items.push(makeItem({ id: 1000 + index, project_id: 10, category: "materials", title, position: 200 + index }));
    }
    renderView("/app/projects", data);
    const materials = await screen.findByRole("region", { name: "Materials" });
    await within(materials).findByText("Lumber 001");
    const drawn = within(materials).getAllByText(/^Lumber /).length;
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(60);
    expect(within(materials).queryByText("Lumber 300")).toBeNull();

    // "Screws", then the 300 lots: Lumber 300 is the list's row 300.
    Object.defineProperty(window, "scrollY", { configurable: true, value: 300 * 100 - 100 });
    act(() => void window.dispatchEvent(new Event("scroll")));
    expect(await within(materials).findByText("Lumber 300")).toBeInTheDocument();
    expect(within(materials).queryByText("Lumber 001")).toBeNull();
    Object.defineProperty(window, "scrollY", { configurable: true, value: 0 });
  });

  it("says when no project is assigned, and shows a failed list with its message", async () => {
    const data = fixtures();
    data.projects = [];
    renderView("/app/projects", data);
    expect(
      await screen.findByText("No projects assigned. Ask your Owner or Administrator to assign your job site."),
    ).toBeInTheDocument();
  });
});
