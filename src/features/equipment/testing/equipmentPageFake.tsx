// The equipment page over a fake service: seeded records, per-route answers and the
// requests it saw, shared by the page's component tests.
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { Equipment } from "../api/equipmentRecords";
import { EquipmentPage } from "../EquipmentPage";

export const business = (id: number, name: string) => ({
  id,
  name,
  icon: name.slice(0, 2).toUpperCase(),
  color: "#2f6f9f",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  workers_comp_tracking_enabled: false,
  is_personal: false,
});
const BUSINESSES = {
  businesses: [business(2, "Summit Roofing Co."), business(3, "Canyon Remodeling")],
  active_business_id: 2,
  primary_business_id: 3,
};

export function equipment(id: number, name: string, fields: Partial<Record<keyof Equipment, unknown>> = {}) {
  return {
    id,
    business_id: 3,
    name,
    equipment_type: "truck",
    status: "ready",
    base_status: null,
    priority: "low",
    year: null,
    make: null,
    model: null,
    serial_vin: null,
    location: null,
    current_hours_miles: null,
    hours_miles_na: false,
    fuel_type: null,
    primary_use: null,
    purchase_date: null,
    battery_date: null,
    battery_date_na: false,
    registration_due_date: null,
    notes: null,
    inspection_items: null,
    archived_at: null,
    is_archived: false,
    ...fields,
  };
}

const LOGGED = { equipment_id: 2, created_at: "2026-11-01T00:00:00Z", updated_at: "2026-11-01T00:00:00Z" };
type Fields = Record<string, unknown>;

/** Logbook entries of "truck 2" as the service answers them, with the given fields. */
export const logged = {
  inspection: (id: number, fields: Fields = {}) => ({
    ...LOGGED,
    id,
    inspection_date: "2026-11-01",
    location: null,
    hours_miles: null,
    status: null,
    greased: false,
    fluids_ok: false,
    wear_items: null,
    safety_items: null,
    repairs_needed: null,
    priority: "medium",
    notes: null,
    ...fields,
  }),
  upcoming: (id: number, fields: Fields = {}) => ({
    ...LOGGED,
    id,
    service_item: "",
    due_at_hours_miles: null,
    due_date: null,
    current_hours_miles: null,
    priority: "medium",
    completed: false,
    notes: null,
    due_in: null,
    is_due: false,
    ...fields,
  }),
  repair: (id: number, fields: Fields = {}) => ({
    ...LOGGED,
    id,
    repair_date: "2026-11-01",
    issue: "",
    resolution: null,
    parts: null,
    cost: null,
    notes: null,
    ...fields,
  }),
  part: (id: number, fields: Fields = {}) => ({
    ...LOGGED,
    id,
    part: "",
    part_number: null,
    vendor: null,
    source_url: null,
    last_cost: null,
    quantity_on_hand: null,
    reorder: false,
    notes: null,
    ...fields,
  }),
};

/** What each test reads and changes: the fake service's records, answers and the requests it saw. */
export const fake = {
  records: [] as ReturnType<typeof equipment>[],
  routes: {} as Record<string, Handler>,
  requests: [] as { key: string; url: string; search: string; body?: unknown }[],
  parts: [] as Record<string, unknown>[],
  maintenance: [] as Record<string, unknown>[],
  inspections: [] as Record<string, unknown>[],
  repairs: [] as Record<string, unknown>[],
  reservations: [] as Record<string, unknown>[],
  upcoming: [] as Record<string, unknown>[],
  client: new QueryClient(),
};

/** Installs the fake service before each test of the calling file. */
export function installEquipmentPageFake() {
  beforeEach(() => {
    localStorage.clear();
    fake.records = [
      equipment(1, "Truck 10", {
        current_hours_miles: "125.46",
        location: "Main yard",
        status: "in_service_monitor",
        base_status: "out_of_service",
        priority: "critical",
      }),
      equipment(2, "truck 2", { status: "needs_attention" }),
      equipment(3, "Old Trailer", { archived_at: "2026-11-01T00:00:00Z", is_archived: true, equipment_type: "trailer" }),
    ];
    fake.requests = [];
    fake.parts = [
      {
        id: 40,
        equipment_id: 2,
        part: "Oil filter",
        part_number: "HH164",
        vendor: null,
        source_url: null,
        last_cost: "18.40",
        quantity_on_hand: 2,
        reorder: false,
        notes: null,
        created_at: "2026-01-01T00:00:00Z",
        updated_at: "2026-01-01T00:00:00Z",
      },
    ];
    fake.reservations = [];
    fake.upcoming = [];
    fake.inspections = [];
    fake.repairs = [];
    fake.maintenance = [
      {
        id: 50,
        equipment_id: 2,
        service_date: "2026-11-02",
        hours_miles: "120",
        work_performed: "Oil change",
        parts_used: null,
        vendor: null,
        cost: "0",
        performed_by: null,
        notes: null,
        created_at: "2026-11-02T00:00:00Z",
        updated_at: "2026-11-02T10:00:00Z",
      },
    ];
    const detail = (id: number) => ({
      equipment: fake.records.find((record) => record.id === id),
      inspections: fake.inspections.filter((entry) => entry.equipment_id === id),
      maintenance_records: fake.maintenance.filter((entry) => entry.equipment_id === id),
      upcoming_maintenance: fake.upcoming.filter((item) => item.equipment_id === id),
      repair_records: fake.repairs.filter((entry) => entry.equipment_id === id),
      parts: fake.parts.filter((part) => part.equipment_id === id),
    });
    fake.routes = {
      "GET /businesses": () => json(200, BUSINESSES),
      "GET /equipment": () => json(200, fake.records),
      "GET /equipment/:id": (init) => json(200, detail(Number((init as RequestInit & { id: number }).id))),
      "GET /calendar/equipment-reservations": () =>
        json(
          200,
          fake.reservations.filter(
            (entry) => entry.equipment_id === Number(new URL(String(fake.requests.at(-1)?.url)).searchParams.get("equipment_id")),
          ),
        ),
    };
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: string, init: RequestInit = {}) => {
        const id = /\/equipment\/(\d+)/.exec(input)?.[1];
        const key = routeKey(input, init).replace(/\/\d+(?=\/|$)/g, "/:id");
        fake.requests.push({
          key,
          url: input,
          search: new URL(input).search,
          body: init.body ? JSON.parse(String(init.body)) : undefined,
        });
        const handler = fake.routes[key];
        return handler ? handler({ ...init, id: Number(id) } as RequestInit) : json(404, { detail: "Not found" });
      }),
    );
    useAuthStore.setState({ token: "token-ann" });
  });
  afterEach(() => vi.unstubAllGlobals());
}

export function renderPage() {
  fake.client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={fake.client}>
      <UndoProvider>
        <EquipmentPage />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

export const writes = () => fake.requests.filter((request) => !request.key.startsWith("GET"));
export const listButton = (name: string) =>
  within(screen.getByRole("region", { name: /Equipment List/ })).getByRole("button", { name: new RegExp(`^${name}`) });
export const detailHeading = () => screen.findByRole("heading", { level: 2, name: "truck 2" });
