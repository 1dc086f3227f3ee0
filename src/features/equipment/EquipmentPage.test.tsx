import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { formatCalendarDate, todayInTimeZone } from "@/lib/dates";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { Equipment } from "./api/equipmentRecords";
import { EquipmentPage } from "./EquipmentPage";
import { OPEN_SECTIONS_KEY } from "./lib/openSections";

const business = (id: number, name: string) => ({
  id, name, icon: name.slice(0, 2).toUpperCase(), color: "#2f6f9f", logo_url: null, timezone: "America/Denver", work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8, workers_comp_tracking_enabled: false, is_personal: false,
});
const BUSINESSES = { businesses: [business(2, "Summit Roofing Co."), business(3, "Canyon Remodeling")], active_business_id: 2, primary_business_id: 3 };

function equipment(id: number, name: string, fields: Partial<Record<keyof Equipment, unknown>> = {}) {
  return {
    id, business_id: 3, name, equipment_type: "truck", status: "ready", base_status: null, priority: "low", year: null, make: null, model: null,
    serial_vin: null, location: null, current_hours_miles: null, hours_miles_na: false, fuel_type: null, primary_use: null, purchase_date: null,
    battery_date: null, battery_date_na: false, registration_due_date: null, notes: null, inspection_items: null, archived_at: null,
    is_archived: false, ...fields,
  };
}

let records: ReturnType<typeof equipment>[];
let routes: Record<string, Handler>;
let requests: { key: string; url: string; search: string; body?: unknown }[];
let parts: Record<string, unknown>[];
let maintenance: Record<string, unknown>[];
let reservations: Record<string, unknown>[];
let upcoming: Record<string, unknown>[];
let client: QueryClient;

beforeEach(() => {
  localStorage.clear();
  records = [
    equipment(1, "Truck 10", { current_hours_miles: "125.46", location: "Main yard", status: "in_service_monitor", base_status: "out_of_service", priority: "critical" }),
    equipment(2, "truck 2", { status: "needs_attention" }),
    equipment(3, "Old Trailer", { archived_at: "2026-11-01T00:00:00Z", is_archived: true, equipment_type: "trailer" }),
  ];
  requests = [];
  parts = [{ id: 40, equipment_id: 2, part: "Oil filter", part_number: "HH164", vendor: null, source_url: null, last_cost: "18.40", quantity_on_hand: 2, reorder: false, notes: null, created_at: "2026-01-01T00:00:00Z", updated_at: "2026-01-01T00:00:00Z" }];
  reservations = [];
  upcoming = [];
  maintenance = [{ id: 50, equipment_id: 2, service_date: "2026-11-02", hours_miles: "120", work_performed: "Oil change", parts_used: null, vendor: null, cost: "0", performed_by: null, notes: null, created_at: "2026-11-02T00:00:00Z", updated_at: "2026-11-02T10:00:00Z" }];
  const detail = (id: number) => ({
    equipment: records.find((record) => record.id === id), inspections: [], maintenance_records: maintenance.filter((entry) => entry.equipment_id === id),
    upcoming_maintenance: upcoming.filter((item) => item.equipment_id === id), repair_records: [],
    parts: parts.filter((part) => part.equipment_id === id),
  });
  routes = {
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /equipment": () => json(200, records),
    "GET /equipment/:id": (init) => json(200, detail(Number((init as RequestInit & { id: number }).id))),
    "GET /calendar/equipment-reservations": () => json(200, reservations.filter((entry) => entry.equipment_id === Number(new URL(String(requests.at(-1)?.url)).searchParams.get("equipment_id")))),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const id = /\/equipment\/(\d+)/.exec(input)?.[1];
      const key = routeKey(input, init).replace(/\/\d+(?=\/|$)/g, "/:id");
      requests.push({ key, url: input, search: new URL(input).search, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler({ ...init, id: Number(id) } as RequestInit) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <UndoProvider>
        <EquipmentPage />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const writes = () => requests.filter((request) => !request.key.startsWith("GET"));
const listButton = (name: string) => within(screen.getByRole("region", { name: /Equipment List/ })).getByRole("button", { name: new RegExp(`^${name}`) });
const detailHeading = () => screen.findByRole("heading", { level: 2, name: "truck 2" });

describe("EquipmentPage", () => {
  it("opens on the primary business, counts the shown list and shows the first record in natural order", async () => {
    renderPage();
    await detailHeading();
    expect(requests.find((request) => request.key === "GET /equipment")?.search).toBe("?business_id=3");
    expect(screen.getAllByRole("combobox", { name: "Workspace" })[0]).toHaveValue("3");
    const counts = within(screen.getByRole("list", { name: "Fleet counts" }));
    for (const label of ["Total Equipment: 2", "Ready: 0", "Needs Attention: 2", "Out of Service: 0", "Critical Priority: 1"]) {
      expect(counts.getByLabelText(label)).toBeInTheDocument();
    }
    expect(listButton("truck 2")).toHaveAttribute("aria-current", "true");
    await userEvent.setup().click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.getByText("Truck · Main yard · 125.5")).toBeInTheDocument();
    expect(screen.getByText("Reserved")).toBeInTheDocument();
    // The monitored record's editors start from the status beneath it.
    expect(within(screen.getByRole("form", { name: "Quick update" })).getByRole("combobox", { name: "Status" })).toHaveValue("out_of_service");
  });

  it("leaves an unchanged new form at once, asks before throwing a changed one away and keeps a refused one filled", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(listButton("Truck 10"));
    await user.click(screen.getByRole("button", { name: "New Equipment" }));
    const form = within(screen.getByRole("form", { name: "New Equipment" }));
    expect(screen.getByText("Select equipment to view details.")).toBeInTheDocument();
    expect(form.getByRole("combobox", { name: "Workspace" })).toHaveValue("3");
    await user.click(form.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });

    await user.click(screen.getByRole("button", { name: "New Equipment" }));
    const again = within(screen.getByRole("form", { name: "New Equipment" }));
    await user.click(again.getByRole("checkbox", { name: "Hours / Miles N/A" }));
    await user.click(again.getByRole("button", { name: "Back to Equipment" }));
    const prompt = screen.getByRole("alertdialog", { name: "Discard new equipment draft?" });
    await user.click(within(prompt).getByRole("button", { name: "Keep Editing" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();

    routes["POST /equipment"] = () => json(422, { detail: [{ loc: ["body", "name"], type: "value_error", msg: "Value error, Name already used" }] });
    await user.type(again.getByRole("textbox", { name: "Equipment name" }), "Loader 3");
    await user.click(again.getByRole("button", { name: "Create" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Name: Name already used");
    expect(again.getByRole("textbox", { name: "Equipment name" })).toHaveValue("Loader 3");
    expect(writes().map((request) => request.body)).toEqual([expect.objectContaining({ name: "Loader 3", business_id: 3, hours_miles_na: false })]);

    await user.click(again.getByRole("button", { name: "Cancel" }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Discard Draft" }));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("permanently deletes an active record by archiving first; a failed second step refreshes and keeps the dialog", async () => {
    const user = renderPage();
    await detailHeading();
    routes["DELETE /equipment/:id"] = () => {
      records[1] = { ...records[1], archived_at: "2026-12-13T00:00:00Z", is_archived: true };
      return new Response(null, { status: 204 });
    };
    routes["DELETE /equipment/:id/permanent"] = () => json(500, { detail: "Delete is paused." });
    await user.click(screen.getByRole("button", { name: "Permanently Delete" }));
    const dialog = screen.getByRole("alertdialog", { name: "Permanently delete truck 2?" });
    expect(dialog).toHaveAccessibleDescription(/first be archived/);
    const listReads = requests.filter((request) => request.key === "GET /equipment").length;
    await user.click(within(dialog).getByRole("button", { name: "Permanently Delete" }));
    await within(dialog).findByText("Delete is paused.");
    expect(writes().map((request) => request.key)).toEqual(["DELETE /equipment/:id", "DELETE /equipment/:id/permanent"]);
    await waitFor(() => expect(requests.filter((request) => request.key === "GET /equipment").length).toBeGreaterThan(listReads));
    await waitFor(() => expect(screen.queryByRole("button", { name: /^truck 2/ })).toBeNull());
    expect(dialog).toHaveAccessibleDescription(/This permanently removes the equipment/);
    expect(screen.queryAllByRole("alert").filter((alert) => !dialog.contains(alert))).toEqual([]);

    routes["DELETE /equipment/:id/permanent"] = () => {
      records.splice(1, 1);
      return new Response(null, { status: 204 });
    };
    await user.click(within(dialog).getByRole("button", { name: "Permanently Delete" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes().map((request) => request.key)).toEqual(["DELETE /equipment/:id", "DELETE /equipment/:id/permanent", "DELETE /equipment/:id/permanent"]);
  });

  it("shows why a quick update or a restore failed and keeps what was typed", async () => {
    const user = renderPage();
    await detailHeading();
    routes["PATCH /equipment/:id/quick-update"] = () => json(500, { detail: "Readings are locked." });
    const quick = within(screen.getByRole("form", { name: "Quick update" }));
    await user.type(quick.getByRole("textbox", { name: "Location" }), "North lot");
    await user.click(quick.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Readings are locked.");
    expect(quick.getByRole("textbox", { name: "Location" })).toHaveValue("North lot");

    routes["POST /equipment/:id/restore"] = () => json(409, { detail: "The business is deleted." });
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("heading", { level: 2, name: "Old Trailer" });
    await user.click(screen.getByRole("button", { name: "Restore" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("The business is deleted.");
    expect(screen.getByRole("button", { name: "Archived" })).toHaveAttribute("aria-pressed", "true");
  });

  it("remembers the open sections and opens a closed one from the actions bar", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, "not json");
    const user = renderPage();
    await detailHeading();
    const expanded = () =>
      screen.getAllByRole("button", { expanded: true }).map((button) => button.textContent).filter((text) => text && /^[A-Z]/.test(text));
    expect(expanded()).toEqual(["Details", "Monthly Inspection0"]);
    await user.click(screen.getByRole("button", { name: /^Monthly Inspection/ }));
    const bar = within(screen.getByRole("toolbar", { name: "Equipment actions" }));
    await user.click(bar.getByRole("button", { name: "Maintenance" }));
    expect(JSON.parse(localStorage.getItem(OPEN_SECTIONS_KEY) ?? "null")).toEqual(["details", "maintenance"]);
  });

  it("puts a refused repair back and takes a deleted part back from the undo bar", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: /^Repair History/ }));
    await user.click(screen.getByRole("button", { name: /^Parts Reference/ }));
    routes["POST /equipment/:id/repairs"] = () => json(500, { detail: "Repairs are read-only today." });
    const repairs = within(screen.getByRole("form", { name: "Add repair record" }));
    await user.type(repairs.getByRole("textbox", { name: "Issue" }), "Flat tire");
    await user.click(repairs.getByRole("button", { name: "Add" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Repairs are read-only today.");
    await waitFor(() => expect(repairs.getByRole("textbox", { name: "Issue" })).toHaveValue("Flat tire"));

    routes["DELETE /equipment/records/parts/:id"] = () => {
      parts = [];
      return new Response(null, { status: 204 });
    };
    routes["POST /equipment/:id/parts"] = (init) => {
      parts = [{ ...JSON.parse(String(init.body)), id: 41, equipment_id: 2 }];
      return json(201, parts[0]);
    };
    expect(screen.getByText("HH164")).toBeInTheDocument();
    await user.click(within(screen.getByText("Oil filter").closest("li")!).getByRole("button", { name: "Delete" }));
    await screen.findByText("No parts reference yet.");
    await user.click(await screen.findByRole("button", { name: "Undo" }));
    await screen.findByText("HH164");
    const recreated = requests.filter((request) => request.key === "POST /equipment/:id/parts").at(-1);
    expect(recreated?.body).toEqual({
      part: "Oil filter", part_number: "HH164", vendor: null, source_url: null, last_cost: 18.4, quantity_on_hand: 2, reorder: false, notes: null,
    });
  });

  it("edits a maintenance record against the version it loaded and keeps the editor open when refused", async () => {
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: /^Maintenance History/ }));
    expect(screen.getByText("120 hours / miles · $0.00")).toBeInTheDocument();
    routes["PATCH /equipment/records/maintenance/:id"] = () => json(409, { detail: "This maintenance record was changed by someone else." });
    await user.click(screen.getByRole("button", { name: "Edit maintenance record Oil change" }));
    const editor = within(screen.getByRole("form", { name: "Edit maintenance record Oil change" }));
    await user.clear(editor.getByRole("textbox", { name: "Work Performed" }));
    await user.type(editor.getByRole("textbox", { name: "Work Performed" }), "Oil and filter");
    await user.click(editor.getByRole("button", { name: "Save Changes" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("This maintenance record was changed by someone else.");
    expect(editor.getByRole("textbox", { name: "Work Performed" })).toHaveValue("Oil and filter");
    expect(requests.at(-1)?.body).toMatchObject({ work_performed: "Oil and filter", hours_miles: 120, cost: 0, expected_updated_at: "2026-11-02T10:00:00Z" });
  });
});

describe("EquipmentPage reservations", () => {
  const today = todayInTimeZone();
  const dayFrom = (days: number) => {
    const date = new Date(`${today}T00:00:00Z`);
    date.setUTCDate(date.getUTCDate() + days);
    return date.toISOString().slice(0, 10);
  };
  const reservation = (id: number, fields: Record<string, unknown> = {}) => ({
    id, business_id: 3, equipment_id: 1, project_id: null, project_name: null, start_date: dayFrom(1), end_date: dayFrom(2), notes: null,
    has_conflict: false, conflict_count: 0, ...fields,
  });
  const panel = () => within(screen.getByRole("region", { name: "Active & Upcoming Reservations" }));
  const openTruck10 = async (user: ReturnType<typeof userEvent.setup>) => {
    await detailHeading();
    await user.click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
  };

  it("lists the record's reservations from today with their status, conflict and the header's availability", async () => {
    reservations = [
      reservation(7, { project_name: "Ridge Roof", start_date: dayFrom(-1), end_date: dayFrom(1), notes: "East lot", has_conflict: true, conflict_count: 2 }),
      reservation(8, { start_date: dayFrom(-3), end_date: dayFrom(4) }),
      reservation(9, { start_date: dayFrom(-9), end_date: dayFrom(-8) }),
    ];
    const user = renderPage();
    await openTruck10(user);
    await panel().findByText("Ridge Roof");
    expect(requests.filter((request) => request.key === "GET /calendar/equipment-reservations").at(-1)?.search).toBe(`?start=${today}&equipment_id=1`);
    const cards = panel().getAllByRole("listitem");
    expect(cards.map((card) => within(card).getAllByText(/^(Active|Upcoming)$/)[0].textContent)).toEqual(["Active", "Active", "Upcoming"]);
    expect(within(cards[0]).getByText("Reservation conflict (2)")).toBeInTheDocument();
    expect(within(cards[0]).getByText("East lot")).toBeInTheDocument();
    expect(within(cards[1]).getByText("Reservation")).toBeInTheDocument();
    expect(within(cards[1]).getByRole("button", { name: "Delete reservation for general use" })).toBeInTheDocument();
    expect(panel().getByTestId("reservation-count")).toHaveTextContent("3");
    // The active reservation that ends last names the day in the header.
    const end = formatCalendarDate(dayFrom(4), { month: "short", day: "numeric" });
    expect(screen.getByText(`Reserved through ${end}`)).toBeInTheDocument();
  });

  it("reserves after a date error and a refusal, offering only the active projects of the record's business", async () => {
    routes["GET /field-notes/projects"] = () =>
      json(200, [
        { id: 31, name: "Canyon Kitchen", business_id: 3, archived_at: null },
        { id: 32, name: "Summit Reroof", business_id: 2, archived_at: null },
        { id: 33, name: "Old Canyon Deck", business_id: 3, archived_at: "2026-01-01T00:00:00Z" },
      ]);
    let refuse = true;
    routes["POST /calendar/equipment-reservations"] = () => {
      if (refuse) return json(422, { detail: [{ loc: ["body", "project_id"], type: "value_error", msg: "Value error, Choose an active project of this business" }] });
      reservations.push(reservation(20, { project_name: "Canyon Kitchen" }));
      return json(201, reservations.at(-1));
    };
    const user = renderPage();
    await openTruck10(user);
    await user.click(screen.getByRole("button", { name: "Reserve Equipment" }));
    const dialog = within(screen.getByRole("dialog", { name: "Reserve Truck 10" }));
    await dialog.findByRole("option", { name: "Canyon Kitchen" });
    expect(dialog.getAllByRole("option").map((option) => option.textContent)).toEqual(["No project", "Canyon Kitchen"]);
    expect(requests.find((request) => request.key === "GET /field-notes/projects")?.search).toBe("");
    expect(dialog.getByLabelText("Start date")).toHaveValue(today);

    await user.clear(dialog.getByLabelText("End date"));
    await user.type(dialog.getByLabelText("End date"), dayFrom(-1));
    expect(dialog.getByRole("alert")).toHaveTextContent("End date must be on or after the start date.");
    expect(dialog.getByRole("button", { name: "Reserve Equipment" })).toBeDisabled();
    await user.clear(dialog.getByLabelText("Start date"));
    await user.type(dialog.getByLabelText("Start date"), dayFrom(-2));
    expect(dialog.queryByRole("alert")).toBeNull();

    await user.selectOptions(dialog.getByRole("combobox", { name: "Project" }), "31");
    await user.type(dialog.getByRole("textbox", { name: "Notes (optional)" }), "  Cabinets  ");
    await user.click(dialog.getByRole("button", { name: "Reserve Equipment" }));
    expect(await dialog.findByRole("alert")).toHaveTextContent("Project: Choose an active project of this business");
    expect(dialog.getByRole("textbox", { name: "Notes (optional)" })).toHaveValue("  Cabinets  ");

    refuse = false;
    await user.click(dialog.getByRole("button", { name: "Reserve Equipment" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes().map((request) => request.body).at(-1)).toEqual({
      business_id: 3, equipment_id: 1, project_id: 31, start_date: dayFrom(-2), end_date: dayFrom(-1), notes: "Cabinets",
    });
    await panel().findByText("Canyon Kitchen");
  });

  it("deletes once on a double press, drops the card from every cached list at once and shows a refusal in the dialog", async () => {
    reservations = [reservation(7, { project_name: "Ridge Roof" }), reservation(8)];
    let release: (response: Response) => void = () => undefined;
    routes["DELETE /calendar/equipment-reservations/:id"] = () => new Promise<Response>((resolve) => (release = resolve));
    const user = renderPage();
    await openTruck10(user);
    await panel().findByText("Ridge Roof");
    client.setQueryData(["equipment-reservations", "dashboard", today], [reservation(7), reservation(99, { equipment_id: 2 })]);

    await user.click(panel().getByRole("button", { name: "Delete reservation for general use" }));
    const refused = within(screen.getByRole("alertdialog", { name: "Delete this equipment reservation?" }));
    expect(screen.getByRole("alertdialog")).toHaveAccessibleDescription(
      `This reservation from ${formatCalendarDate(dayFrom(1))} through ${formatCalendarDate(dayFrom(2))} will be permanently deleted. The equipment record will remain.`,
    );
    await user.click(refused.getByRole("button", { name: "Delete Reservation" }));
    release(json(409, { detail: "The reservation is in use." }));
    expect(await refused.findByRole("alert")).toHaveTextContent("The reservation is in use.");
    await user.click(refused.getByRole("button", { name: "Cancel" }));

    await user.click(panel().getByRole("button", { name: "Delete reservation for Ridge Roof" }));
    const dialog = within(screen.getByRole("alertdialog"));
    expect(dialog.queryByRole("alert")).toBeNull();
    const confirm = dialog.getByRole("button", { name: "Delete Reservation" });
    await user.click(confirm);
    await user.click(confirm);
    expect(dialog.getByRole("button", { name: "Deleting…" })).toBeDisabled();
    expect(panel().getByRole("button", { name: "Delete reservation for general use" })).toBeDisabled();
    reservations = reservations.filter((entry) => entry.id !== 7);
    release(new Response(null, { status: 204 }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes().map((request) => request.key)).toEqual(["DELETE /calendar/equipment-reservations/:id", "DELETE /calendar/equipment-reservations/:id"]);
    expect(client.getQueryData(["equipment-reservations", "dashboard", today])).toEqual([reservation(99, { equipment_id: 2 })]);
    await waitFor(() => expect(panel().queryByText("Ridge Roof")).toBeNull());
  });

  it("reads nothing in the Archived view", async () => {
    reservations = [reservation(7, { equipment_id: 3 })];
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("heading", { level: 2, name: "Old Trailer" });
    expect(panel().getByText("No active or upcoming reservations.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Reserve Equipment" })).toBeNull();
    expect(requests.filter((request) => request.key === "GET /calendar/equipment-reservations").map((request) => request.search)).not.toContainEqual(
      expect.stringContaining("equipment_id=3"),
    );
  });
});

describe("EquipmentPage upcoming maintenance selection", () => {
  const entry = (id: number, equipmentId: number, serviceItem: string, completed = false) => ({
    id, equipment_id: equipmentId, service_item: serviceItem, due_at_hours_miles: null, due_date: null, current_hours_miles: null, priority: "medium",
    completed, notes: null, due_in: null, is_due: false, created_at: "2026-11-01T00:00:00Z", updated_at: "2026-11-01T00:00:00Z",
  });

  it("keeps the selection across records and copies the shown record's open items", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["upcoming"]));
    upcoming = [entry(61, 2, "Oil change"), entry(62, 2, "Replace filter"), entry(63, 2, "Grease pins", true), entry(71, 1, "Annual inspection"), entry(72, 1, "Tires")];
    const user = renderPage();
    await detailHeading();
    const copy = async (label: string) => {
      await user.click(screen.getByRole("button", { name: "Copy" }));
      await user.click(screen.getByRole("button", { name: label }));
      return navigator.clipboard.readText();
    };

    expect(screen.queryByRole("checkbox", { name: "Select Oil change" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Replace filter" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Grease pins" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    // The completed item is ticked but never copied.
    expect(await copy("Copy Selected")).toBe("Replace filter");
    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    expect(await copy("Copy Checklist")).toBe("☐ Oil change\n☐ Replace filter");

    await user.click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    expect(await copy("Copy for AI")).toBe("Equipment Maintenance: Truck 10\n\n☐ Annual inspection\n☐ Tires");
    await user.click(screen.getByRole("button", { name: "Clear" }));
    expect(screen.getByText("0 selected")).toBeInTheDocument();

    // Turning the mode off hides the boxes but keeps the set.
    await user.click(screen.getByRole("checkbox", { name: "Select Tires" }));
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    expect(screen.queryByRole("checkbox", { name: "Select Tires" })).toBeNull();
    expect(await copy("Copy Selected")).toBe("Tires");
  });

  it("shows no toolbar when every item is completed", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["upcoming"]));
    upcoming = [entry(63, 2, "Grease pins", true)];
    renderPage();
    await detailHeading();
    expect(screen.getByText("Grease pins")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Selection Mode" })).toBeNull();
  });

  it("draws long logbooks from their first rows yet counts, selects and copies every item, and edits a drawn record", async () => {
    localStorage.setItem(OPEN_SECTIONS_KEY, JSON.stringify(["maintenance", "upcoming"]));
    maintenance = Array.from({ length: 150 }, (_, index) => ({
      ...maintenance[0], id: 100 + index, work_performed: `Job ${index + 1}`,
    }));
    upcoming = Array.from({ length: 120 }, (_, index) => entry(200 + index, 2, `Item ${index + 1}`));
    const user = renderPage();
    await detailHeading();
    const section = (key: string) => within(document.getElementById(`equipment-section-${key}`) as HTMLElement);
    expect(section("maintenance").getByRole("button", { name: /^Maintenance History/ })).toHaveTextContent("150");
    for (const [key, total, first] of [["maintenance", 150, "Job 1"], ["upcoming", 120, "Item 1"]] as const) {
      const rows = section(key).getAllByRole("listitem");
      expect(rows.length).toBeGreaterThan(0);
      expect(rows.length).toBeLessThan(total);
      expect(within(rows[0]).getByText(new RegExp(first + "$"))).toBeInTheDocument();
    }

    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("120 selected")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Copy" }));
    await user.click(screen.getByRole("button", { name: "Copy Selected" }));
    expect(await navigator.clipboard.readText()).toBe(upcoming.map((item) => item.service_item).join("\n"));

    await user.click(screen.getByRole("button", { name: "Edit maintenance record Job 2" }));
    expect(screen.getByRole("form", { name: "Edit maintenance record Job 2" })).toBeInTheDocument();
  });
});
