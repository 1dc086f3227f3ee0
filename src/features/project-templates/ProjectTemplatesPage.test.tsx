import { configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { json } from "@/test/fakeApi";
import type { ProjectTemplate } from "@/records/projectTemplates";
import { makeTask, makeTemplate } from "./lib/testTemplates";
import { TEMPLATE_WORKSPACE_KEY } from "./lib/templateWorkspace";
import { ProjectTemplatesPage } from "./ProjectTemplatesPage";

configure({ asyncUtilTimeout: 5000 });

const BUSINESSES = {
  businesses: [
    { id: 2, name: "North Shop", icon: "NS", color: "#2f6f9f", is_personal: false },
    { id: 3, name: "South Shop", icon: "SS", color: "#b5652b", is_personal: false },
  ],
  primary_business_id: 2,
  active_business_id: 2,
};

type Sent = { method: string; path: string; body: unknown };

function library(): ProjectTemplate[] {
  return [
    makeTemplate({
      id: 1,
      name: "Deck",
      sections: [
        {
          category: "project_tasks",
          title: "Tasks",
          tasks: [
            makeTask({ id: 11, title: "Frame", estimated_hours: 12.5, position: 1 }),
            makeTask({ id: 12, title: "Stain", notes: "Two coats", estimated_hours: "2.50", default_checked: true, position: 2 }),
          ],
        },
      ],
    }),
    makeTemplate({ id: 2, name: "Starter: Kitchen", is_system: true, description: "Read-only", sections: [] }),
    makeTemplate({ id: 3, name: "Old Siding", is_archived: true, archived_at: "2026-01-01T00:00:00Z" }),
    makeTemplate({ id: 4, name: "South Fence", business_id: 3 }),
  ];
}

/** Answers from a small in-memory library; `fail` names writes ("METHOD /path") that answer 400. */
function renderPage({
  fail = new Set<string>(),
  templates = library(),
}: { fail?: Set<string>; templates?: ProjectTemplate[] } = {}) {
  const sent: Sent[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path: path + url.search, body });
    if (fail.has(`${method} ${path}`)) return json(400, { detail: `Refused ${method} ${path}` });
    if (path === "/businesses") return json(200, BUSINESSES);
    if (path === "/project-templates" && method === "GET") {
      const business = url.searchParams.get("business_id");
      const archived = url.searchParams.get("include_archived") === "true";
      return json(
        200,
        templates.filter((t) => (!business || t.business_id === Number(business)) && (archived || !t.archived_at)),
      );
    }
    if (method === "POST" && path === "/project-templates") {
      const made = makeTemplate({ id: 50, ...body });
      templates.push(made);
      return json(201, made);
    }
    if (method === "DELETE" && /^\/project-templates\/tasks\/\d+$/.test(path)) {
      const id = Number(path.split("/").at(-1));
      for (const template of templates)
        for (const section of template.sections) section.tasks = section.tasks.filter((task) => task.id !== id);
    }
    if (method === "DELETE" && /^\/project-templates\/\d+$/.test(path)) {
      const template = templates.find((t) => t.id === Number(path.split("/").at(-1)))!;
      Object.assign(template, { is_archived: true, archived_at: "2026-02-02T00:00:00Z" });
    }
    return new Response(null, { status: 204 });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <UndoProvider>
        <ProjectTemplatesPage />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return { writes: () => sent.filter((request) => request.method !== "GET"), sent, templates };
}

const library$ = () => screen.getByRole("region", { name: "Template Library" });
const editorName = () =>
  within(screen.getByRole("form", { name: "Template editor" })).getByRole("textbox", { name: "Template name" });

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("project templates page", () => {
  it("opens on the primary business with the first template current and its rows", async () => {
    const { sent } = renderPage();
    await within(library$()).findByText("Deck");
    expect(sent.find((request) => request.path.startsWith("/project-templates"))?.path).toBe("/project-templates?business_id=2");
    expect(within(library$()).getByText("Starter: Kitchen").closest("button")).toHaveTextContent("System starter");
    expect(within(library$()).getByText("Deck").closest("button")).toHaveTextContent("1 sections / 2 tasks");
    expect(editorName()).toHaveValue("Deck");
    const tasks = screen.getByRole("region", { name: "Tasks" });
    expect(within(tasks).getByText("Frame").parentElement).toHaveTextContent("Est: 12.5 hrs");
    expect(within(tasks).getByText("Stain").parentElement).toHaveTextContent("Est: 2.5 hrs · Default checked · Two coats");
    expect(screen.getByRole("region", { name: "Materials" })).toHaveTextContent("No template items");
  });

  it("replaces the create form for All Businesses and for the archived switch, and remembers the workspace", async () => {
    const user = userEvent.setup();
    renderPage();
    await within(library$()).findByText("Deck");
    await user.selectOptions(screen.getByRole("combobox", { name: "Workspace" }), "all");
    expect(localStorage.getItem(TEMPLATE_WORKSPACE_KEY)).toBe("all");
    expect(screen.getByText("Select a business to create templates. All Businesses can review the library.")).toBeInTheDocument();
    await within(library$()).findByText("South Fence");
    await user.click(screen.getByRole("checkbox", { name: "Archived" }));
    expect(screen.getByText("Archived templates are read-only until restored.")).toBeInTheDocument();
    await within(library$()).findByText("Old Siding");
    expect(screen.queryByRole("button", { name: "Save" })).toBeNull();
    expect(screen.getByRole("button", { name: "Restore" })).toBeEnabled();
  });

  it("keeps the selected template across the archived switch", async () => {
    const user = userEvent.setup();
    renderPage();
    await user.click(await within(library$()).findByText("Starter: Kitchen"));
    expect(editorName()).toHaveValue("Starter: Kitchen");
    expect(screen.getByText("Read-only system starter — duplicate to customize")).toBeInTheDocument();
    expect(screen.queryByRole("form", { name: "Add template task" })).toBeNull();
    expect(screen.getByRole("button", { name: "Create Project" })).toBeDisabled();
    await user.click(screen.getByRole("checkbox", { name: "Archived" }));
    await waitFor(() => expect(editorName()).toHaveValue("Old Siding"));
    await user.click(screen.getByRole("checkbox", { name: "Archived" }));
    await waitFor(() => expect(editorName()).toHaveValue("Starter: Kitchen"));
  });

  it("shows why a save failed and keeps what was typed", async () => {
    const user = userEvent.setup();
    const { writes } = renderPage({ fail: new Set(["PATCH /project-templates/1"]) });
    await within(library$()).findByText("Deck");
    await user.clear(editorName());
    await user.type(editorName(), "Deck v2");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByText("Refused PATCH /project-templates/1")).toBeInTheDocument();
    expect(editorName()).toHaveValue("Deck v2");
    expect(screen.getByRole("button", { name: "Save" })).toBeEnabled();
    expect(writes()).toEqual([
      {
        method: "PATCH",
        path: "/project-templates/1",
        body: { name: "Deck v2", description: null, notes: null, operating_procedure_links: null },
      },
    ]);
  });

  it("keeps the add-task draft after a failure and resets it after a success", async () => {
    const user = userEvent.setup();
    const fail = new Set(["POST /project-templates/1/tasks"]);
    const { writes } = renderPage({ fail });
    await within(library$()).findByText("Deck");
    const form = screen.getByRole("form", { name: "Add template task" });
    await user.selectOptions(within(form).getByRole("combobox", { name: "Category" }), "materials");
    await user.type(within(form).getByRole("textbox", { name: "Task, material, or equipment" }), " Boards ");
    await user.type(within(form).getByRole("spinbutton", { name: "Est. hours" }), "0");
    await user.click(within(form).getByRole("button", { name: "Add template task" }));
    expect(await within(form).findByText("Refused POST /project-templates/1/tasks")).toBeInTheDocument();
    expect(within(form).getByRole("textbox", { name: "Task, material, or equipment" })).toHaveValue(" Boards ");
    fail.clear();
    await user.click(within(form).getByRole("button", { name: "Add template task" }));
    await waitFor(() => expect(within(form).getByRole("textbox", { name: "Task, material, or equipment" })).toHaveValue(""));
    expect(within(form).getByRole("combobox", { name: "Category" })).toHaveValue("project_tasks");
    expect(within(form).queryByRole("alert")).toBeNull();
    expect(writes().map((request) => request.body)).toEqual([
      { category: "materials", title: "Boards", notes: null, estimated_hours: 0, default_checked: false },
      { category: "materials", title: "Boards", notes: null, estimated_hours: 0, default_checked: false },
    ]);
  });

  it("refuses more hours than a task may hold in the add form and a row, sending nothing", async () => {
    const user = userEvent.setup();
    const { writes } = renderPage();
    await within(library$()).findByText("Deck");
    const form = screen.getByRole("form", { name: "Add template task" });
    await user.type(within(form).getByRole("textbox", { name: "Task, material, or equipment" }), "Frame");
    await user.type(within(form).getByRole("spinbutton", { name: "Est. hours" }), "1e9");
    await user.click(within(form).getByRole("button", { name: "Add template task" }));
    expect(await within(form).findByText("Estimated hours must be at most 10,000.")).toBeInTheDocument();
    expect(within(form).getByRole("spinbutton", { name: "Est. hours" })).toHaveValue(1e9);

    await user.click(screen.getByRole("button", { name: "Edit Stain" }));
    const edit = screen.getByRole("form", { name: "Edit Stain" });
    await user.clear(within(edit).getByRole("spinbutton", { name: "Est. hours" }));
    await user.type(within(edit).getByRole("spinbutton", { name: "Est. hours" }), "10000.25");
    await user.click(within(edit).getByRole("button", { name: "Save task" }));
    // Beside the row as well as the add form.
    await waitFor(() => expect(screen.getAllByText("Estimated hours must be at most 10,000.")).toHaveLength(2));
    expect(writes()).toEqual([]);
  });

  it("edits a task row, then deletes it and puts it back in its place with Undo", async () => {
    const user = userEvent.setup();
    const { writes } = renderPage();
    await within(library$()).findByText("Deck");
    await user.click(screen.getByRole("button", { name: "Edit Stain" }));
    const edit = screen.getByRole("form", { name: "Edit Stain" });
    expect(within(edit).getByRole("spinbutton", { name: "Est. hours" })).toHaveValue(2.5);
    await user.clear(within(edit).getByRole("spinbutton", { name: "Est. hours" }));
    await user.click(within(edit).getByRole("button", { name: "Save task" }));
    await waitFor(() => expect(screen.queryByRole("form", { name: "Edit Stain" })).toBeNull());

    await user.click(screen.getByRole("button", { name: "Delete Stain" }));
    await screen.findByText("Template task deleted.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() => expect(writes()).toHaveLength(3));
    expect(writes()).toEqual([
      {
        method: "PATCH",
        path: "/project-templates/tasks/12",
        body: { title: "Stain", notes: "Two coats", estimated_hours: null, default_checked: true },
      },
      { method: "DELETE", path: "/project-templates/tasks/12", body: undefined },
      {
        method: "POST",
        path: "/project-templates/1/tasks",
        body: {
          category: "project_tasks",
          title: "Stain",
          notes: "Two coats",
          estimated_hours: "2.50",
          default_checked: true,
          position: 2,
        },
      },
    ]);
  });

  it("shows a refused deletion beside its own row, and forgets it when another template is chosen", async () => {
    const user = userEvent.setup();
    renderPage({ fail: new Set(["DELETE /project-templates/tasks/12"]) });
    await within(library$()).findByText("Deck");
    await user.click(screen.getByRole("button", { name: "Delete Stain" }));
    const stain = (await screen.findByText("Refused DELETE /project-templates/tasks/12")).closest("li")!;
    expect(stain).toHaveTextContent("Stain");
    expect(screen.getByText("Frame").closest("li")).not.toHaveTextContent("Refused");
    await user.click(within(library$()).getByText("Starter: Kitchen"));
    await user.click(within(library$()).getByText("Deck"));
    expect(screen.queryByText("Refused DELETE /project-templates/tasks/12")).toBeNull();
  });

  it("draws a template saved from a long project a page of rows at a time, each page still editable", async () => {
    const user = userEvent.setup();
    const tasks = Array.from({ length: 250 }, (_, index) =>
      makeTask({ id: 5000 + index, title: `Step ${String(index).padStart(3, "0")}`, position: index + 1 }),
    );
    renderPage({
      templates: [makeTemplate({ id: 1, name: "Deck", sections: [{ category: "project_tasks", title: "Tasks", tasks }] })],
    });
    const section = await screen.findByRole("region", { name: "Tasks" });
    const drawnTitles = () =>
      within(section)
        .getAllByRole("button", { name: /^Edit Step / })
        .map((button) => button.getAttribute("aria-label"));
    expect(drawnTitles()).toHaveLength(100);
    expect(drawnTitles()[99]).toBe("Edit Step 099");

    await user.click(within(section).getByRole("button", { name: "Show more (100 of 250)" }));
    await user.click(within(section).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawnTitles()).toHaveLength(250);
    expect(within(section).queryByRole("button", { name: /^Show more/ })).toBeNull();
    await user.click(within(section).getByRole("button", { name: "Edit Step 249" }));
    expect(screen.getByRole("form", { name: "Edit Step 249" })).toBeInTheDocument();
  });

  it("archives with an undo whose failure is shown", async () => {
    const user = userEvent.setup();
    const { writes } = renderPage({ fail: new Set(["POST /project-templates/1/restore"]) });
    await within(library$()).findByText("Deck");
    await user.click(screen.getByRole("button", { name: "Archive" }));
    await screen.findByText("Template archived.");
    await waitFor(() => expect(editorName()).toHaveValue("Starter: Kitchen"));
    await user.click(screen.getByRole("button", { name: "Undo" }));
    expect(await screen.findByText("Refused POST /project-templates/1/restore")).toBeInTheDocument();
    expect(writes().map((request) => `${request.method} ${request.path}`)).toEqual([
      "DELETE /project-templates/1",
      "POST /project-templates/1/restore",
    ]);
  });

  it("sends nothing when the permanent deletion is declined and deletes once confirmed", async () => {
    const user = userEvent.setup();
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    const { writes } = renderPage();
    await user.click(screen.getByRole("checkbox", { name: "Archived" }));
    await within(library$()).findByText("Old Siding");
    await user.click(screen.getByRole("button", { name: "Delete" }));
    expect(confirm).toHaveBeenLastCalledWith('Permanently delete "Old Siding"? This cannot be undone.');
    expect(writes()).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    await waitFor(() =>
      expect(writes().map((request) => `${request.method} ${request.path}`)).toEqual(["DELETE /project-templates/3/permanent"]),
    );
  });

  it("creates a template in the workspace and a project from it", async () => {
    const user = userEvent.setup();
    const { writes } = renderPage();
    await within(library$()).findByText("Deck");
    const create = screen.getByRole("form", { name: "Create Template" });
    expect(within(create).getByRole("button", { name: "Add Template" })).toBeDisabled();
    await user.type(within(create).getByRole("textbox", { name: "Template name" }), "  Fence ");
    await user.click(within(create).getByRole("button", { name: "Add Template" }));
    await waitFor(() => expect(editorName()).toHaveValue("Fence"));
    expect(within(create).getByRole("textbox", { name: "Template name" })).toHaveValue("");
    await user.type(screen.getByRole("textbox", { name: "New project name" }), " Elm Fence ");
    await user.click(screen.getByRole("button", { name: "Create Project" }));
    await waitFor(() => expect(screen.getByRole("textbox", { name: "New project name" })).toHaveValue(""));
    expect(writes()).toEqual([
      { method: "POST", path: "/project-templates", body: { business_id: 2, name: "Fence", description: null, notes: null } },
      { method: "POST", path: "/project-templates/50/create-project", body: { name: "Elm Fence" } },
    ]);
  });

  it("copies with the selection toolbar", async () => {
    const user = userEvent.setup();
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    renderPage();
    await within(library$()).findByText("Deck");
    const copy = async (label: string) => {
      await user.click(screen.getByRole("button", { name: "Copy" }));
      await user.click(screen.getByRole("button", { name: label }));
      return writeText.mock.lastCall?.[0];
    };
    expect(await copy("Copy for AI")).toBe("Project Template: Deck\n\n☐ Frame\n☑ Stain");
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Frame" }));
    expect(await copy("Copy Selected")).toBe("Deck\n\nFrame (12.5 hrs)");
    expect(await copy("Copy Checklist")).toBe("☐ Frame");
  });
});
