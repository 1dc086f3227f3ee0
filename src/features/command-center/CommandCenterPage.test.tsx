import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { CommandCenterItem } from "@/records/commandCenter";
import { CommandCenterPage } from "./CommandCenterPage";

const business = (id: number, name: string, fields: object = {}) => ({
  id,
  name,
  icon: name.slice(0, 2),
  color: "#2f6f9f",
  timezone: "America/Denver",
  is_personal: false,
  ...fields,
});
const businessList = (primary: number | null) => ({
  businesses: [
    business(1, "Personal", { is_personal: true }),
    business(2, "Summit Roofing Co."),
    business(3, "Canyon Remodeling"),
  ],
  active_business_id: primary,
  primary_business_id: primary,
});
const item = (id: number, fields: Partial<CommandCenterItem> = {}): CommandCenterItem => ({
  id,
  business_id: 2,
  section: "today",
  title: `Item ${id}`,
  description: null,
  procedure_group: null,
  recurrence_type: null,
  recurrence_schedule: null,
  recurrence_anchor_on: null,
  recurrence_summary: null,
  recurrence_needs_repair: false,
  due_on: "2026-12-20",
  last_completed_on: null,
  is_completed: false,
  position: 0,
  source_type: null,
  source_id: null,
  ...fields,
});

let routes: Record<string, Handler>;
let requests: Array<{ key: string; body?: unknown }>;

beforeEach(() => {
  window.localStorage.clear();
  requests = [];
  routes = {
    "GET /businesses": () => json(200, businessList(2)),
    "GET /personal-workspace": () => json(200, { name: "Home base", color: "#123456" }),
    "GET /command-center/items": () => json(200, [item(1), item(2, { section: "inbox", title: "Brain item" })]),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init).replace(/\/items\/\d+$/, "/items/:id");
      requests.push({ key: `${key}${new URL(input).search}`, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function renderPage(path = "/app/command-center") {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <UndoProvider>
        <MemoryRouter initialEntries={[path]}>
          <CommandCenterPage />
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const writes = () => requests.filter((request) => !request.key.startsWith("GET "));
const itemLists = () =>
  requests.filter((request) => request.key.startsWith("GET /command-center/items")).map((request) => request.key);

describe("command center page", () => {
  it("opens on the personal workspace when the primary business is the personal record", async () => {
    routes["GET /businesses"] = () => json(200, businessList(1));
    renderPage();
    await screen.findByRole("article", { name: "Item 1" });
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue("Home base");
    expect(itemLists()).toEqual(["GET /command-center/items?personal=true"]);
    expect(screen.queryByText("Create or activate a business to use the Command Center.")).toBeNull();
  });

  it("without a primary business opens the personal workspace; a business shows the message and no capture form", async () => {
    routes["GET /businesses"] = () => json(200, businessList(null));
    const user = renderPage();
    await screen.findByRole("article", { name: "Item 1" });
    expect(screen.getByRole("form", { name: "New Focus item" })).toBeInTheDocument();
    await user.selectOptions(screen.getByRole("combobox", { name: "Workspace" }), "Canyon Remodeling");
    await screen.findByText("Create or activate a business to use the Command Center.");
    expect(screen.queryByRole("form", { name: "New Focus item" })).toBeNull();
  });

  it("shows the service's message when a completion or a delete fails, and registers no undo", async () => {
    routes["PATCH /command-center/items/:id"] = () => json(409, { detail: "The item changed meanwhile." });
    routes["DELETE /command-center/items/:id"] = () => json(503, { detail: "Deleting is paused." });
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Item 1" });
    await user.click(within(card).getByRole("button", { name: "Mark complete" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("The item changed meanwhile.");
    await user.click(within(card).getByRole("button", { name: "Delete item" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Deleting is paused.");
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it("clears the save error when the next write starts", async () => {
    routes["PATCH /command-center/items/:id"] = () => json(409, { detail: "The item changed meanwhile." });
    routes["DELETE /command-center/items/:id"] = () => new Response(null, { status: 204 });
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Item 1" });
    await user.click(within(card).getByRole("button", { name: "Mark complete" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("The item changed meanwhile.");
    await user.click(within(card).getByRole("button", { name: "Delete item" }));
    await screen.findByText("Task deleted.");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("says so when the undo of a deletion is refused", async () => {
    routes["DELETE /command-center/items/:id"] = () => new Response(null, { status: 204 });
    routes["POST /command-center/items"] = () => json(503, { detail: "Creating is paused." });
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Item 1" });
    await user.click(within(card).getByRole("button", { name: "Delete item" }));
    await screen.findByText("Task deleted.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Creating is paused.");
  });

  it("undoes a completion with the previous state and a deletion with a create of the same item", async () => {
    routes["PATCH /command-center/items/:id"] = () => json(200, {});
    routes["DELETE /command-center/items/:id"] = () => new Response(null, { status: 204 });
    routes["POST /command-center/items"] = () => json(201, {});
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Item 1" });
    expect(
      within(screen.getByRole("article", { name: "Brain item" })).queryByRole("button", { name: "Mark complete" }),
    ).toBeNull();
    await user.click(within(card).getByRole("button", { name: "Mark complete" }));
    await screen.findByText("Task completed.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await user.click(within(card).getByRole("button", { name: "Delete item" }));
    await screen.findByText("Task deleted.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await vi.waitFor(() => expect(writes()).toHaveLength(4));
    const {
      id: _id,
      position: _position,
      recurrence_summary: _summary,
      recurrence_needs_repair: _repair,
      last_completed_on: _last,
      source_type: _type,
      source_id: _source,
      ...restored
    } = item(1);
    expect(writes()).toEqual([
      { key: "PATCH /command-center/items/:id", body: { is_completed: true } },
      { key: "PATCH /command-center/items/:id", body: { is_completed: false } },
      { key: "DELETE /command-center/items/:id", body: undefined },
      { key: "POST /command-center/items", body: { ...restored, personal: false } },
    ]);
  });

  it("repairs a legacy procedure's missing schedule in its editor, saving the schedule shown there", async () => {
    routes["GET /command-center/items"] = () =>
      json(200, [
        item(5, {
          section: "recurring",
          title: "Old checklist",
          procedure_group: "general",
          recurrence_type: "custom",
          recurrence_needs_repair: true,
        }),
      ]);
    routes["POST /command-center/recurrence/preview"] = () => json(422, { detail: [] });
    routes["PATCH /command-center/items/:id"] = () => json(200, {});
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Old checklist" });
    within(card).getByText("Custom schedule needs repair");
    await user.click(within(card).getByRole("button", { name: "Edit item" }));
    const editor = screen.getByRole("form", { name: "Edit item" });
    await user.click(within(editor).getByRole("button", { name: "Schedule" }));
    within(editor).getByText("This legacy Custom schedule needs repair before it can generate another occurrence.");
    await user.selectOptions(within(editor).getByRole("combobox", { name: "Interval unit" }), "Weeks");
    // The anchor date falls back on the due date, Sunday 20 December 2026.
    expect(within(editor).getByRole("checkbox", { name: "Sunday" })).toBeChecked();
    await user.click(within(editor).getByRole("button", { name: "Save item" }));
    await vi.waitFor(() => expect(requests.some((request) => request.key === "PATCH /command-center/items/:id")).toBe(true));
    expect(requests.find((request) => request.key === "PATCH /command-center/items/:id")?.body).toMatchObject({
      procedure_group: "custom",
      recurrence_type: "custom",
      recurrence_anchor_on: "2026-12-20",
      recurrence_schedule: { unit: "week", interval: 1, weekdays: [6] },
    });
  });

  it.each([
    ["a single workspace", null],
    ["the overall view of every workspace", "overall"],
    ["the grouped view of every workspace", "grouped"],
  ])("draws a window of a section's 3,000 items in %s, its count saying all of them", async (_view, mode) => {
    // jsdom lays nothing out: each card measures as a card would.
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(120);
    const grown = Array.from({ length: 3000 }, (_, index) => item(index + 1, { position: index }));
    routes["GET /command-center/items"] = () => json(200, grown);
    if (mode) window.localStorage.setItem("project-velmora-command-center-all-view-mode", mode);
    const user = renderPage();
    if (mode) await user.selectOptions(await screen.findByRole("combobox", { name: "Workspace" }), "All");
    await screen.findByRole("article", { name: "Item 1" });
    expect(screen.getAllByLabelText("3000 items")).not.toHaveLength(0);
    const drawn = screen.getAllByRole("article").length;
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(40);
  });

  it("draws a workspace's 250 recurring series a hundred at a time, and edits one from the last page", async () => {
    const series = Array.from({ length: 250 }, (_, index) =>
      item(index + 1, {
        section: "recurring",
        title: `Procedure ${index + 1}`,
        procedure_group: "daily",
        recurrence_type: "daily",
      }),
    );
    routes["GET /command-center/recurring-series"] = () => json(200, series);
    routes["PATCH /command-center/recurring-series/230"] = () => json(200, {});
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Manage recurring series" }));
    const manager = screen.getByRole("dialog", { name: "Manage recurring series" });
    const titles = () =>
      within(manager)
        .getAllByRole("article")
        .map((card) => card.getAttribute("aria-label"));

    await within(manager).findByRole("article", { name: "Procedure 1" });
    expect(titles()).toEqual(series.slice(0, 100).map((entry) => entry.title));
    await user.click(within(manager).getByRole("button", { name: "Show more (100 of 250)" }));
    expect(titles()).toHaveLength(200);
    await user.click(within(manager).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(titles()).toEqual(series.map((entry) => entry.title));
    expect(within(manager).queryByRole("button", { name: /Show more/ })).toBeNull();

    const card = within(manager).getByRole("article", { name: "Procedure 230" });
    await user.click(within(card).getByRole("button", { name: "Edit item" }));
    const editor = within(card).getByRole("form", { name: "Edit item" });
    await user.type(within(editor).getByRole("textbox", { name: "Title" }), " (kept)");
    await user.click(within(editor).getByRole("button", { name: "Save item" }));
    await vi.waitFor(() => expect(within(card).queryByRole("form", { name: "Edit item" })).toBeNull());
    expect(writes()).toEqual([
      { key: "PATCH /command-center/recurring-series/230", body: expect.objectContaining({ title: "Procedure 230 (kept)" }) },
    ]);
    // The refreshed list keeps every page drawn.
    expect(titles()).toHaveLength(250);
  });
});
