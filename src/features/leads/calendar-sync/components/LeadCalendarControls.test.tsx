import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { encodeProviderCalendarId, encodeProviderEventId } from "@/features/calendar/sync/calendarSynchronization";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { LeadsPage } from "../../LeadsPage";
import { countPendingLeadCalendarChanges, followUpSignature } from "../lib/leadCalendarItems";
import { lead, openItem } from "../testing/leadCalendarFixtures";

vi.mock("../lib/leadCalendarItems", async (original) => {
  const actual = await original<typeof import("../lib/leadCalendarItems")>();
  return { ...actual, countPendingLeadCalendarChanges: vi.fn(actual.countPendingLeadCalendarChanges) };
});

const CREW = encodeProviderCalendarId("google", "crew");
const business = (fields: object = {}) => ({
  id: 2,
  name: "Summit Roofing Co.",
  icon: "SR",
  color: "#2f6f9f",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  is_personal: false,
  apple_calendar_id: CREW,
  apple_calendar_name: "Crew",
  lead_calendar_sync_state: null,
  ...fields,
});
const GOOGLE_CALENDARS = [
  { id: "primary", title: "Dana Demo", source_title: "Google", color: "#4285f4", account_name: "dana@velmora.test" },
  { id: "crew", title: "Crew", source_title: "Google", color: "#0b8043", account_name: "dana@velmora.test" },
  { id: "family", title: "Family", source_title: "Google", color: "#8e24aa", account_name: "dana.home@gmail.test" },
];

let businessList: { businesses: object[]; active_business_id: number | null; primary_business_id: number | null };
let routes: Record<string, Handler>;
let requests: Array<{ key: string; body?: Record<string, unknown> }>;
let counter: number;

beforeEach(() => {
  window.localStorage.clear();
  businessList = { businesses: [business()], active_business_id: 2, primary_business_id: 2 };
  requests = [];
  counter = 0;
  routes = {
    "GET /businesses": () => json(200, businessList),
    "GET /leads": () => json(200, [lead(1, { customer_name: "Rosa Gray" }), lead(2, { customer_name: "Miguel Ortiz" })]),
    "GET /command-center/items": () => json(200, [openItem(1), openItem(2)]),
    "GET /settings/leads-color": () => json(200, { color: "#0f766e" }),
    "GET /leads/:id/activities": () => json(200, []),
    "GET /calendar/synchronization/connections": () => json(200, [{ provider: "google", connected: true, configured: true }]),
    "GET /calendar/synchronization/google/calendars": () => json(200, GOOGLE_CALENDARS),
    "POST /calendar/synchronization/google/events": () => json(200, { external_event_id: `g${(counter += 1)}`, missing: false }),
    "PUT /calendar/synchronization/google/events": (init) =>
      json(200, { external_event_id: JSON.parse(String(init.body)).external_event_id, missing: false }),
    "PATCH /businesses/:id": (init) => {
      Object.assign(businessList.businesses[0], JSON.parse(String(init.body)));
      return json(200, businessList.businesses[0]);
    },
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init)
        .replace(/\/leads\/\d+/, "/leads/:id")
        .replace(/\/businesses\/\d+/, "/businesses/:id");
      requests.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-dana" });
});
afterEach(() => vi.unstubAllGlobals());

function renderPage(client = new QueryClient({ defaultOptions: { queries: { retry: false } } })) {
  const view = render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={["/app/leads"]}>
        <LeadsPage />
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return Object.assign(userEvent.setup(), { unmount: view.unmount });
}

const notice = () => screen.findByRole("status");
const syncButton = () => screen.findByRole("button", { name: /^Sync Lead Calendar/ });
const writesTo = (prefix: string) => requests.filter((request) => request.key.startsWith(prefix));

describe("lead calendar controls", () => {
  it("opens the grouped destination selector, stores a choice, and syncs the pending items", async () => {
    const user = renderPage();
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    await user.click(screen.getByRole("button", { name: "Calendar: Crew" }));
    const selector = await screen.findByRole("combobox", { name: "Summit Roofing Co. calendar destination" });
    expect(selector).toHaveValue(CREW);
    expect(within(selector).getByRole("option", { name: "Choose Calendar" })).toBeDisabled();
    expect(
      within(selector)
        .getAllByRole("group")
        .map((group) => group.getAttribute("label")),
    ).toEqual(["Google Calendar — dana.home@gmail.test", "Google Calendar — dana@velmora.test"]);
    const family = encodeProviderCalendarId("google", "family");
    await user.selectOptions(selector, family);
    expect(await notice()).toHaveTextContent(
      "Summit Roofing Co. will sync project timeline tasks and lead calendar items to Family.",
    );
    expect(writesTo("PATCH")[0].body).toEqual({ apple_calendar_id: family, apple_calendar_name: "Family" });

    await user.click(await syncButton());
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("2 lead calendar changes synced."));
    expect(writesTo("POST /calendar").map((request) => request.body?.calendar_id)).toEqual(["family", "family"]);
    await screen.findByRole("button", { name: "Sync Lead Calendar" });
  });

  it("counts what is pending only once the command-center items are known, not before from the list alone", async () => {
    // Rosa's follow-up is in the calendar already: before the items are known it would count as one to remove.
    const rosa = lead(1, { customer_name: "Rosa Gray" });
    Object.assign(businessList.businesses[0], {
      lead_calendar_sync_state: JSON.stringify({
        "lead:1": {
          kind: "follow_up",
          leadId: 1,
          date: rosa.next_follow_up_date,
          time: "09:30",
          title: "Lead Follow-Up: Rosa Gray",
          notes: "",
          externalEventId: encodeProviderEventId("google", "rosa", "crew"),
          calendarId: CREW,
          signature: followUpSignature(rosa),
          error: null,
        },
      }),
    });
    let answerItems: () => void = () => undefined;
    const itemsHeld = new Promise<void>((resolve) => (answerItems = resolve));
    routes["GET /command-center/items"] = async () => {
      await itemsHeld;
      return json(200, [openItem(1), openItem(2)]);
    };
    renderPage();
    await screen.findByText("Rosa Gray");
    expect(await syncButton()).toHaveAccessibleName("Sync Lead Calendar");
    answerItems();
    // Miguel's follow-up is the one change.
    await waitFor(() => expect(screen.getByRole("button", { name: "Sync Lead Calendar (1)" })).toBeEnabled());
  });

  it("does not count again when the page is shown again with the same answers", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const first = renderPage(client);
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    first.unmount();
    vi.mocked(countPendingLeadCalendarChanges).mockClear();

    renderPage(client);
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    // The answers read again on the way in are the same: the count kept from the first visit stands.
    await waitFor(() => expect(requests.filter((request) => request.key === "GET /command-center/items")).toHaveLength(2));
    await waitFor(() => expect(client.isFetching()).toBe(0));
    expect(countPendingLeadCalendarChanges).not.toHaveBeenCalled();
  });

  it("runs on the map stored meanwhile by another window instead of the cached one", async () => {
    const user = renderPage();
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    // Another window synced lead 1 after this page loaded the business list.
    const elsewhere = encodeProviderEventId("google", "made-elsewhere", "crew");
    const rosa = lead(1, { customer_name: "Rosa Gray" });
    Object.assign(businessList.businesses[0], {
      lead_calendar_sync_state: JSON.stringify({
        "lead:1": {
          kind: "follow_up",
          leadId: 1,
          date: rosa.next_follow_up_date,
          time: "09:30",
          title: "Lead Follow-Up: Rosa Gray",
          notes: "",
          externalEventId: elsewhere,
          calendarId: CREW,
          signature: followUpSignature(rosa),
          error: null,
        },
      }),
    });
    await user.click(await syncButton());
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("1 lead calendar change synced."));
    expect(writesTo("PUT /calendar").map((request) => request.body?.external_event_id)).toEqual(["made-elsewhere"]);
    expect(writesTo("POST /calendar").map((request) => request.body?.title)).toEqual(["Lead Follow-Up: Miguel Ortiz"]);
    const stored = JSON.parse(String(writesTo("PATCH").at(-1)?.body?.lead_calendar_sync_state));
    expect(stored["lead:1"].externalEventId).toBe(elsewhere);
  });

  it("shows the stored destination as unavailable and refuses to sync into it", async () => {
    Object.assign(businessList.businesses[0], {
      apple_calendar_id: encodeProviderCalendarId("google", "gone"),
      apple_calendar_name: "Old Crew",
    });
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Calendar: Old Crew" }));
    const selector = await screen.findByRole("combobox", { name: "Summit Roofing Co. calendar destination" });
    expect(within(selector).getByRole("option", { name: "Old Crew (unavailable)" })).toBeDisabled();
    await user.click(await syncButton());
    expect(await notice()).toHaveTextContent(
      "0 synced; 1 failed. Summit Roofing Co.: The selected calendar destination is no longer available. Use the selector beside Sync Lead Calendar to choose another.",
    );
    expect(writesTo("POST /calendar")).toEqual([]);
  });

  it.each([
    [
      "no provider is connected",
      () => json(200, [{ provider: "google", connected: false, configured: true }]),
      null,
      "Calendar Synchronization access was not granted or no provider account is connected.",
    ],
    [
      "the account has no calendars",
      null,
      () => json(200, []),
      "No writable calendar destinations are available. Connect an account or enable a writable calendar, then try again.",
    ],
  ])("tells when %s", async (_, connections, calendars, message) => {
    if (connections) routes["GET /calendar/synchronization/connections"] = connections;
    if (calendars) routes["GET /calendar/synchronization/google/calendars"] = calendars;
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Calendar: Crew" }));
    expect(await notice()).toHaveTextContent(message);
    await user.click(await syncButton());
    await waitFor(() => expect(writesTo("GET /calendar/synchronization/connections").length).toBeGreaterThan(1));
    expect(await notice()).toHaveTextContent(message);
    expect(writesTo("PATCH")).toEqual([]);
  });

  it("asks for a destination first, and for a business when there is none", async () => {
    Object.assign(businessList.businesses[0], { apple_calendar_id: null, apple_calendar_name: null });
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Sync Lead Calendar (2)" }));
    expect(await notice()).toHaveTextContent(
      "0 synced; 1 failed. Summit Roofing Co.: Use the destination selector beside Sync Lead Calendar to choose a calendar.",
    );
    expect(screen.getByRole("combobox", { name: "Summit Roofing Co. calendar destination" })).toHaveValue("");
    // Nothing could be written, so no lead's activities were read.
    expect(writesTo("GET /leads/:id/activities")).toEqual([]);
  });

  it("needs a business before anything syncs", async () => {
    businessList = { businesses: [], active_business_id: null, primary_business_id: null };
    const user = renderPage();
    const button = await screen.findByRole("button", { name: "Sync Lead Calendar" });
    expect(screen.queryByRole("button", { name: /^Calendar:/ })).toBeNull();
    await waitFor(() => expect(button).toBeEnabled());
    await user.click(button);
    expect(await notice()).toHaveTextContent("A business is required before lead follow-ups can sync.");
  });
});
