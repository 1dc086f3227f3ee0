import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { TimeClockPage } from "./TimeClockPage";

const business = (id: number, name: string, fields: object = {}) => ({
  id,
  name,
  icon: "",
  color: "#000000",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1],
  hours_per_workday: 8,
  is_personal: false,
  ...fields,
});
const BUSINESSES = {
  businesses: [business(2, "Summit Roofing Co.", { workers_comp_tracking_enabled: true }), business(3, "Canyon Remodeling")],
  active_business_id: 2,
  primary_business_id: 2,
};
const project = (id: number, businessId: number, name: string, tracking: boolean) => ({
  id,
  business_id: businessId,
  name,
  class_code_tracking_enabled: tracking,
  address: null,
  latitude: 1,
  radius_meters: 150,
});
const PROJECTS = [project(11, 2, "Maple Street Kitchen", true), project(12, 3, "Mesa Clinic Expansion", false)];
const CODES = [
  { id: 1, business_id: 2, code: "5551", description: "Roofing", is_active: true },
  { id: 2, business_id: 2, code: "5403", description: "Retired", is_active: false },
];
const SHIFT = {
  project_id: 11,
  project: "Maple Street Kitchen",
  clock_in_at: "2026-12-09T14:05:00Z",
  timezone: "America/Denver",
  class_code: null,
  class_description: null,
};
const ENTRY = { id: 70, clock_out_at: null, exception: true, punches: [{ kind: "in", result: "outside", location_error: null }] };

let routes: Record<string, Handler>;
let punches: Array<{ key: string; body: Record<string, unknown> }>;
let shift: typeof SHIFT | null;

function stubGeolocation(answer: "allow" | "deny") {
  const getCurrentPosition = vi.fn((success: PositionCallback, failure: PositionErrorCallback) => {
    if (answer === "allow") success({ coords: { latitude: 39.74, longitude: -104.99, accuracy: 9 } } as GeolocationPosition);
    else failure({ code: 1 } as GeolocationPositionError);
  });
  Object.defineProperty(navigator, "geolocation", { configurable: true, value: { getCurrentPosition } });
  return getCurrentPosition;
}

beforeEach(() => {
  shift = null;
  punches = [];
  routes = {
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /timekeeping/projects": () => json(200, PROJECTS),
    "GET /timekeeping/current": () => json(200, shift),
    "GET /timekeeping/class-codes": () =>
      json(
        200,
        CODES.filter((code) => code.is_active),
      ),
    "POST /timekeeping/clock-in": () => json(201, ENTRY),
    "POST /timekeeping/clock-out": () =>
      json(200, {
        ...ENTRY,
        clock_out_at: "2026-12-09T22:00:00Z",
        exception: false,
        punches: [{ kind: "out", result: "inside", location_error: null }],
      }),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init);
      if (init.method === "POST") punches.push({ key, body: JSON.parse(String(init.body)) });
      return routes[key] ? routes[key](init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-clock" });
  stubGeolocation("allow");
});
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <TimeClockPage />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

/** Picks an option once the list holding it has loaded. */
async function choose(user: ReturnType<typeof userEvent.setup>, select: string, option: string) {
  await screen.findByRole("option", { name: option });
  await user.selectOptions(screen.getByRole("combobox", { name: select }), option);
}

const siteChoice = () => screen.getByRole("combobox", { name: "Job Site" });
const siteList = () => screen.getByRole("listbox", { name: "Job Site" });

/** Opens the job sites and clicks one once the projects have loaded. */
async function chooseSite(user: ReturnType<typeof userEvent.setup>, name: string) {
  await user.click(await screen.findByRole("combobox", { name: "Job Site" }));
  await user.click(await within(siteList()).findByRole("option", { name }));
}

const button = () => screen.getByRole("button", { name: /CLOCK (IN|OUT)|Recording…/ });

describe("TimeClockPage", () => {
  it("clocks in on a classified job site with the position and the note, and tells how the punch was judged", async () => {
    const user = renderPage();
    await screen.findByText("Clocked out");
    await screen.findByRole("option", { name: "Summit Roofing Co." });
    expect(screen.getByRole("combobox", { name: "Time Clock business" })).toHaveDisplayValue("Summit Roofing Co.");
    expect(button()).toBeDisabled();
    expect(siteChoice()).toHaveTextContent("Choose your job site");
    await user.click(siteChoice());
    await within(siteList()).findByRole("option", { name: "Maple Street Kitchen" });
    // Only the business in use's sites, after the empty first choice.
    expect(
      within(siteList())
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose your job site", "Maple Street Kitchen"]);
    await user.click(within(siteList()).getByRole("option", { name: "Maple Street Kitchen" }));
    expect(siteChoice()).toHaveTextContent("Maple Street Kitchen");
    await screen.findByRole("option", { name: "5551 — Roofing" });
    expect(screen.queryByRole("option", { name: /Retired/ })).toBeNull();
    expect(button()).toBeDisabled();
    await choose(user, "Workers’ Comp class code", "5551 — Roofing");
    await user.click(screen.getByText("Add a note (optional)"));
    await user.type(screen.getByRole("textbox", { name: "Notes" }), "Gate code 4411");
    shift = SHIFT;
    await user.click(button());

    expect(await screen.findByRole("status")).toHaveTextContent(
      "Clock in recorded. Outside the configured job-site radius. Needs review.",
    );
    expect(punches).toEqual([
      {
        key: "POST /timekeeping/clock-in",
        body: {
          project_id: 11,
          location: { latitude: 39.74, longitude: -104.99, accuracy_meters: 9 },
          notes: "Gate code 4411",
          class_code_id: 1,
        },
      },
    ]);
    expect(Object.keys(punches[0].body)).toEqual(["project_id", "location", "notes", "class_code_id"]);
    expect(await screen.findByText(/^Clocked in • Maple Street Kitchen • /)).toBeInTheDocument();
    expect(screen.getByText("Workers’ Comp: Not classified (existing shift)")).toBeInTheDocument();
    expect(screen.queryByRole("combobox", { name: "Job Site" })).toBeNull();
    expect(screen.getByRole("textbox", { name: "Notes", hidden: true })).toHaveValue("");
  });

  it("clocks out to the open shift's project without a choice, and sends a refused position as denied", async () => {
    shift = SHIFT;
    stubGeolocation("deny");
    const user = renderPage();
    await screen.findByText(/^Clocked in • /);
    expect(button()).toHaveTextContent("CLOCK OUT");
    expect(button()).toBeEnabled();
    shift = null;
    await user.click(button());
    expect(await screen.findByRole("status")).toHaveTextContent("Clock out recorded.");
    expect(punches).toEqual([
      { key: "POST /timekeeping/clock-out", body: { project_id: 11, location: null, location_error: "denied", notes: null } },
    ]);
  });

  it("sends one punch for a double press while the first is still running", async () => {
    const getCurrentPosition = vi.fn();
    Object.defineProperty(navigator, "geolocation", { configurable: true, value: { getCurrentPosition } });
    const user = renderPage();
    await choose(user, "Time Clock business", "Canyon Remodeling");
    await chooseSite(user, "Mesa Clinic Expansion");
    await waitFor(() => expect(button()).toBeEnabled());
    // Two presses before React has shown the button disabled.
    button().click();
    button().click();
    await screen.findByRole("button", { name: "Recording…" });
    expect(getCurrentPosition).toHaveBeenCalledTimes(1);
    const [success] = getCurrentPosition.mock.calls[0] as [PositionCallback];
    success({ coords: { latitude: 33.45, longitude: -112.07, accuracy: 5 } } as GeolocationPosition);
    await screen.findByRole("status");
    expect(punches).toHaveLength(1);
    expect(punches[0].body).not.toHaveProperty("class_code_id");
  });

  it("keeps the note and shows the service's refusal when a punch fails, then reads the open shift again", async () => {
    routes["POST /timekeeping/clock-in"] = () => json(409, { detail: "You are already clocked in." });
    const user = renderPage();
    await chooseSite(user, "Maple Street Kitchen");
    await choose(user, "Workers’ Comp class code", "5551 — Roofing");
    await user.click(screen.getByText("Add a note (optional)"));
    await user.type(screen.getByRole("textbox", { name: "Notes" }), "Keep me");
    const readsBefore = vi.mocked(fetch).mock.calls.filter(([input]) => String(input).endsWith("/timekeeping/current")).length;
    await user.click(button());
    expect(await screen.findByRole("alert")).toHaveTextContent("You are already clocked in. Refresh before trying again.");
    expect(screen.getByRole("textbox", { name: "Notes" })).toHaveValue("Keep me");
    expect(screen.queryByRole("status")).toBeNull();
    expect(
      vi.mocked(fetch).mock.calls.filter(([input]) => String(input).endsWith("/timekeeping/current")).length,
    ).toBeGreaterThan(readsBefore);
  });

  it("tells the owner to add class codes when a tracking business has none, and keeps the button disabled", async () => {
    routes["GET /timekeeping/class-codes"] = () => json(200, []);
    const user = renderPage();
    await chooseSite(user, "Maple Street Kitchen");
    expect(await screen.findByText("Ask your Owner to add class codes for this business in Settings.")).toBeInTheDocument();
    expect(button()).toBeDisabled();
  });

  it("shows a failed read with its message and keeps the button disabled", async () => {
    routes["GET /timekeeping/current"] = () => json(500, { detail: "Service unavailable." });
    renderPage();
    expect(await screen.findByRole("alert")).toHaveTextContent("Service unavailable. Refresh before trying again.");
    expect(button()).toBeDisabled();
  });
  it("draws only a window of a grown business's job sites, and still chooses by keys and by click", async () => {
    const sites = Array.from({ length: 3000 }, (_, index) =>
      project(1000 + index, 2, `Site ${String(index).padStart(4, "0")}`, false),
    );
    routes["GET /timekeeping/projects"] = () => json(200, [...sites, ...PROJECTS]);
    const user = renderPage();
    await screen.findByText("Clocked out");
    await screen.findByRole("option", { name: "Summit Roofing Co." });
    const elements = () => document.body.querySelectorAll("*").length;
    const closed = elements();
    expect(closed).toBeLessThan(200);

    await user.click(siteChoice());
    expect(within(siteList()).getAllByRole("option").length).toBeLessThan(60);
    expect(elements() - closed).toBeLessThan(150);
    expect(within(siteList()).getByRole("option", { name: "Choose your job site", selected: true })).toHaveAttribute(
      "aria-setsize",
      "3002",
    );
    await user.keyboard("{End}{Enter}");
    expect(siteChoice()).toHaveTextContent("Maple Street Kitchen");
    await user.keyboard("{Home}Site 0{Enter}");
    expect(siteChoice()).toHaveTextContent("Site 0000");

    // Another workspace clears the site and offers only its own.
    await choose(user, "Time Clock business", "Canyon Remodeling");
    expect(siteChoice()).toHaveTextContent("Choose your job site");
    await chooseSite(user, "Mesa Clinic Expansion");
    await choose(user, "Time Clock business", "Summit Roofing Co.");
    await user.click(siteChoice());
    await user.click(within(siteList()).getByRole("option", { name: "Site 0003" }));
    await waitFor(() => expect(button()).toBeEnabled());
    await user.click(button());
    await screen.findByRole("status");
    expect(punches.map((punch) => punch.body.project_id)).toEqual([1003]);
  });
});
