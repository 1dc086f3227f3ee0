// When the leads page reads the activities behind the lead calendar: never on
// open, for the business's live leads a few at a time when a run starts, and
// after a write only for the lead it touched. Also when it counts what is
// pending: after the rows it holds are drawn.
import { Profiler } from "react";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { encodeProviderCalendarId } from "@/features/calendar/sync/calendarSynchronization";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { Lead } from "@/records/leads";
import { LeadsPage } from "../LeadsPage";
import { LEAD_ACTIVITY_READS_AT_ONCE } from "../api/leadCalendarActivities";
import { appointment, lead, openItem } from "./testing/leadCalendarFixtures";

const CREW = encodeProviderCalendarId("google", "crew");
const businessList = () => ({
  businesses: [
    {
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
      lead_calendar_sync_state: syncState,
    },
  ],
  active_business_id: 2,
  primary_business_id: 2,
});

let leads: Lead[];
let syncState: string | null;
let routes: Record<string, Handler>;
/** Lead ids of the activity reads, in the order sent. */
let activityReads: number[];
let mostInFlight: number;
/** Every request, in the order sent. */
let sent: string[];
/** While set, GET /leads waits for it. */
let leadsGate: Promise<void> | null;

beforeEach(() => {
  window.localStorage.clear();
  syncState = null;
  // Forty live leads of the business (lead 7 converted, with an appointment), one of another business, one archived.
  leads = [
    ...Array.from({ length: 40 }, (_, index) =>
      lead(index + 1, index + 1 === 7 ? { status: "converted", converted_project_id: 70 } : {}),
    ),
    lead(41, { business_id: 3 }),
    lead(42, { archived_at: "2026-12-01T00:00:00Z", status: "converted" }),
  ];
  activityReads = [];
  mostInFlight = 0;
  sent = [];
  leadsGate = null;
  let inFlight = 0;
  let eventIds = 0;
  routes = {
    "GET /businesses": () => json(200, businessList()),
    "GET /leads": () => json(200, leads),
    "GET /command-center/items": () => json(200, [openItem(1), openItem(2)]),
    "GET /settings/leads-color": () => json(200, { color: "#0f766e" }),
    "GET /calendar/synchronization/connections": () => json(200, [{ provider: "google", connected: true, configured: true }]),
    "GET /calendar/synchronization/google/calendars": () =>
      json(200, [{ id: "crew", title: "Crew", source_title: "Google", color: "#0b8043", account_name: "dana@velmora.test" }]),
    "POST /calendar/synchronization/google/events": () => json(200, { external_event_id: `g${(eventIds += 1)}`, missing: false }),
    "PUT /calendar/synchronization/google/events": (init) =>
      json(200, { external_event_id: JSON.parse(String(init.body)).external_event_id, missing: false }),
    "DELETE /calendar/synchronization/google/events": () => json(200, { deleted: true }),
    "PATCH /businesses/:id": (init) => {
      const body = JSON.parse(String(init.body));
      if ("lead_calendar_sync_state" in body) syncState = body.lead_calendar_sync_state;
      return json(200, businessList().businesses[0]);
    },
    "POST /leads/:id/convert": () => json(200, { project_id: 77 }),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init);
      sent.push(key);
      if (key === "GET /leads" && leadsGate) await leadsGate;
      const activities = /^GET \/leads\/(\d+)\/activities$/.exec(key);
      if (activities) {
        const leadId = Number(activities[1]);
        activityReads.push(leadId);
        inFlight += 1;
        mostInFlight = Math.max(mostInFlight, inFlight);
        await new Promise((resolve) => setTimeout(resolve, 1));
        inFlight -= 1;
        return json(200, leadId === 7 ? [appointment(700, 7, { appointment_date: "2099-01-05" })] : []);
      }
      const archive = /^POST \/leads\/(\d+)\/archive$/.exec(key);
      if (archive) {
        leads = leads.map((entry) =>
          entry.id === Number(archive[1]) ? { ...entry, archived_at: "2026-12-15T00:00:00Z" } : entry,
        );
        return json(200, {});
      }
      const handler = routes[key.replace(/\/leads\/\d+/, "/leads/:id").replace(/\/businesses\/\d+/, "/businesses/:id")];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-dana" });
});
afterEach(() => vi.unstubAllGlobals());

function renderPage(client = new QueryClient({ defaultOptions: { queries: { retry: false } } }), onCommit = () => {}) {
  const view = render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={["/app/leads"]}>
        <Profiler id="leads-page" onRender={onCommit}>
          <LeadsPage />
        </Profiler>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { user: userEvent.setup(), unmount: view.unmount };
}

/** The page's notice line (an opened card has a status line of its own). */
const status = (text: string) =>
  waitFor(() => expect(screen.getAllByRole("status").map((line) => line.textContent)).toContain(text));
const readLeads = () => [...new Set(activityReads)].sort((a, b) => a - b);

async function syncOnce(user: ReturnType<typeof userEvent.setup>, text: string) {
  await user.click(await screen.findByRole("button", { name: /^Sync Lead Calendar/ }));
  await status(text);
}

describe("lead activity reads", () => {
  it("reads none on open, and a run reads only the business's live leads, a few at a time", async () => {
    const { user } = renderPage();
    // Before a run only the follow-ups are known; the button is usable at once.
    const button = await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    await waitFor(() => expect(button).toBeEnabled());
    expect(activityReads).toEqual([]);

    await syncOnce(user, "3 lead calendar changes synced.");
    expect(readLeads()).toEqual(Array.from({ length: 40 }, (_, index) => index + 1));
    expect(activityReads).toHaveLength(40);
    expect(mostInFlight).toBeLessThanOrEqual(LEAD_ACTIVITY_READS_AT_ONCE);
    await screen.findByRole("button", { name: "Sync Lead Calendar" });
  });

  it("asks for the command-center items once the lead list has come, the run waiting for them", async () => {
    let answerLeads = () => {};
    leadsGate = new Promise((resolve) => (answerLeads = resolve));
    renderPage();
    const button = await screen.findByRole("button", { name: "Sync Lead Calendar" });
    await waitFor(() => expect(sent).toContain("GET /businesses"));
    expect(sent.filter((key) => key.startsWith("GET /command-center/items"))).toEqual([]);
    expect(button).toBeDisabled();

    answerLeads();
    await screen.findByRole("article", { name: "Lead 1" });
    await waitFor(() => expect(screen.getByRole("button", { name: "Sync Lead Calendar (2)" })).toBeEnabled());
    expect(sent.filter((key) => key.startsWith("GET /command-center/items"))).toHaveLength(1);
    expect(sent.indexOf("GET /leads")).toBeLessThan(sent.findIndex((key) => key.startsWith("GET /command-center/items")));
  });

  it("draws the rows it holds from an earlier visit before it counts the pending changes", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const firstVisit = renderPage(client);
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    firstVisit.unmount();

    // Each commit of the return visit: whether a lead card was drawn, and the sync button's text.
    const commits: string[] = [];
    renderPage(client, () => {
      const card = document.querySelector("article[data-lead-id]") !== null;
      const sync = [...document.querySelectorAll("button")].find((button) => button.textContent?.startsWith("Sync Lead"));
      commits.push(`${card ? "rows" : "no rows"}: ${sync?.textContent ?? "no button"}`);
    });
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    expect(commits[0]).toBe("rows: Sync Lead Calendar");
  });

  it("after a conversion or an archive re-reads only that lead, and counts the appointment it left", async () => {
    const { user } = renderPage();
    await screen.findByRole("button", { name: "Sync Lead Calendar (2)" });
    await syncOnce(user, "3 lead calendar changes synced.");
    await screen.findByRole("button", { name: "Sync Lead Calendar" });

    activityReads = [];
    const third = screen.getByRole("article", { name: "Lead 3" });
    await user.click(within(third).getByRole("button", { name: "Expand lead Lead 3" }));
    await user.click(within(third).getByRole("button", { name: "Convert to Project" }));
    await waitFor(() => expect(activityReads.filter((leadId) => leadId === 3).length).toBeGreaterThanOrEqual(2));
    // The card's own timeline read lead 3 when it opened; the refresh read it once more and nothing else.
    expect(readLeads()).toEqual([3]);

    activityReads = [];
    const seventh = screen.getByRole("article", { name: "Lead 7" });
    await user.click(within(seventh).getByRole("button", { name: "Expand lead Lead 7" }));
    await user.click(within(seventh).getByRole("button", { name: "Archive Lead" }));
    await user.click(
      within(screen.getByRole("alertdialog", { name: "Archive lead Lead 7?" })).getByRole("button", { name: "Archive Lead" }),
    );
    await status("Lead archived. Linked calendar items are queued for cleanup.");
    expect(readLeads()).toEqual([7]);
    // Its appointment's event is now stale: one pending change.
    await screen.findByRole("button", { name: "Sync Lead Calendar (1)" });
  });
});
