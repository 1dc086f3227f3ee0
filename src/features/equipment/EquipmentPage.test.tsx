import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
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
let requests: { key: string; search: string; body?: unknown }[];
let parts: Record<string, unknown>[];
let maintenance: Record<string, unknown>[];

beforeEach(() => {
  localStorage.clear();
  records = [
    equipment(1, "Truck 10", { current_hours_miles: "125.46", location: "Main yard", status: "in_service_monitor", base_status: "out_of_service", priority: "critical" }),
    equipment(2, "truck 2", { status: "needs_attention" }),
    equipment(3, "Old Trailer", { archived_at: "2026-11-01T00:00:00Z", is_archived: true, equipment_type: "trailer" }),
  ];
  requests = [];
  parts = [{ id: 40, equipment_id: 2, part: "Oil filter", part_number: "HH164", vendor: null, source_url: null, last_cost: "18.40", quantity_on_hand: 2, reorder: false, notes: null, created_at: "2026-01-01T00:00:00Z", updated_at: "2026-01-01T00:00:00Z" }];
  maintenance = [{ id: 50, equipment_id: 2, service_date: "2026-11-02", hours_miles: "120", work_performed: "Oil change", parts_used: null, vendor: null, cost: "0", performed_by: null, notes: null, created_at: "2026-11-02T00:00:00Z", updated_at: "2026-11-02T10:00:00Z" }];
  const detail = (id: number) => ({
    equipment: records.find((record) => record.id === id), inspections: [], maintenance_records: maintenance.filter((entry) => entry.equipment_id === id),
    upcoming_maintenance: [], repair_records: [],
    parts: parts.filter((part) => part.equipment_id === id),
  });
  routes = {
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /equipment": () => json(200, records),
    "GET /equipment/:id": (init) => json(200, detail(Number((init as RequestInit & { id: number }).id))),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const id = /\/equipment\/(\d+)/.exec(input)?.[1];
      const key = routeKey(input, init).replace(/\/\d+(?=\/|$)/g, "/:id");
      requests.push({ key, search: new URL(input).search, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler({ ...init, id: Number(id) } as RequestInit) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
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
