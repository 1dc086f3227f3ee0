import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes, useNavigate } from "react-router";
import { registerRoutePreload } from "@/lib/routePreload";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { Where } from "@/test/Where";
import type { Lead } from "@/records/leads";
import { LeadsPage } from "./LeadsPage";
import { ACTIVE_SECTION_KEY, ARCHIVED_SECTION_KEY } from "./lib/sectionFlags";

const business = (id: number, name: string, fields: object = {}) => ({
  id,
  name,
  icon: "",
  color: "#2f6f9f",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  is_personal: false,
  ...fields,
});
const BUSINESSES = {
  businesses: [
    business(1, "Personal", { is_personal: true }),
    business(2, "Summit Roofing Co."),
    business(3, "Canyon Remodeling", { timezone: "America/Phoenix" }),
  ],
  active_business_id: 2,
  primary_business_id: 2,
};

const lead = (id: number, fields: Partial<Lead> = {}): Lead => ({
  id,
  business_id: 2,
  customer_name: `Lead ${id}`,
  project_name: "Roof",
  phone: null,
  email: null,
  opportunity_description: null,
  notes: null,
  last_contact_date: null,
  next_follow_up_date: null,
  next_follow_up_time: null,
  status: "active",
  archived_at: null,
  converted_project_id: null,
  calendar_reminder_minutes: 15,
  calendar_reminder_time: "08:00",
  ...fields,
});

let leads: Lead[];
let routes: Record<string, Handler>;
let requests: Array<{ key: string; body?: unknown }>;

beforeEach(() => {
  window.localStorage.clear();
  leads = [
    lead(1, { customer_name: "Rosa Gray", phone: "555-0101", business_id: 3 }),
    lead(2, { customer_name: "Miguel Ortiz", status: "converted", converted_project_id: 40 }),
    lead(3, { customer_name: "Old Baker", status: "converted", archived_at: "2026-12-01T00:00:00Z", converted_project_id: 41 }),
  ];
  requests = [];
  routes = {
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /leads": () => json(200, leads),
    "GET /settings/leads-color": () => json(200, { color: "#0f766e" }),
    "GET /leads/:id/activities": () => json(200, []),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init).replace(/\/leads\/\d+/, "/leads/:id");
      requests.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

/** A link followed from within the application while the page stays open. */
function FollowLink({ to }: { to: string }) {
  const navigate = useNavigate();
  return (
    <button type="button" onClick={() => void navigate(to)}>
      Follow {to}
    </button>
  );
}

function renderPage(
  path = "/app/leads",
  link?: string,
  client = new QueryClient({ defaultOptions: { queries: { retry: false } } }),
) {
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route
            path="/app/leads"
            element={
              <>
                <LeadsPage />
                <Where />
                {link ? <FollowLink to={link} /> : null}
              </>
            }
          />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const writes = () => requests.filter((request) => !request.key.startsWith("GET "));

describe("leads page", () => {
  it("lists the sections from the stored flags, searches, and counts every archived lead", async () => {
    window.localStorage.setItem(ARCHIVED_SECTION_KEY, "true");
    const user = renderPage();
    const active = await screen.findByRole("region", { name: "Active" });
    await within(active).findByRole("article", { name: "Rosa Gray" });
    const archived = screen.getByRole("region", { name: "Archived" });
    within(archived).getByRole("article", { name: "Old Baker" });
    await user.type(screen.getByRole("searchbox", { name: "Search leads" }), "nobody");
    within(active).getByText("No active leads match your search");
    within(archived).getByText("No archived leads match your search");
    expect(within(archived).getByLabelText("1 leads")).toBeInTheDocument();
    await user.click(within(active).getByRole("button", { name: /^Active/ }));
    expect(window.localStorage.getItem(ACTIVE_SECTION_KEY)).toBe("false");
    expect(within(active).queryByText("No active leads match your search")).toBeNull();
  });

  it("offers Collapse All only when every lead is expanded, hidden ones included", async () => {
    window.localStorage.setItem(ARCHIVED_SECTION_KEY, "false");
    const user = renderPage();
    await screen.findByRole("article", { name: "Rosa Gray" });
    await user.click(screen.getByRole("button", { name: "Expand lead Rosa Gray" }));
    await user.click(screen.getByRole("button", { name: "Expand lead Miguel Ortiz" }));
    expect(screen.getByRole("button", { name: "Expand All" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Expand All" }));
    await user.click(screen.getByRole("button", { name: "Collapse All" }));
    screen.getByRole("button", { name: "Expand lead Rosa Gray" });
  });

  it("keeps the new-lead form and what was typed when the service refuses it", async () => {
    routes["POST /leads"] = () =>
      json(422, { detail: [{ loc: ["body", "email"], type: "value_error", msg: "Value error, Enter a valid email address." }] });
    const user = renderPage();
    await screen.findByRole("article", { name: "Rosa Gray" });
    await user.click(screen.getByRole("button", { name: "New Lead" }));
    const form = screen.getByRole("form", { name: "New lead" });
    const save = within(form).getByRole("button", { name: "Save" });
    await user.type(within(form).getByRole("textbox", { name: "Customer / contact" }), "   ");
    expect(save).toBeDisabled();
    await user.type(within(form).getByRole("textbox", { name: "Customer / contact" }), "Quinn");
    await user.type(within(form).getByRole("textbox", { name: "Project Name / Opportunity Name" }), "Attic");
    expect(within(form).getByRole("combobox", { name: "Workspace" })).toHaveValue("2");
    expect(within(form).queryByRole("combobox", { name: "Reminder" })).toBeNull();
    await user.click(save);
    await screen.findByText("Email: Enter a valid email address.");
    expect(within(form).getByRole("textbox", { name: "Customer / contact" })).toHaveValue("   Quinn");
    expect(writes()[0].body).toMatchObject({
      business_id: 2,
      customer_name: "Quinn",
      project_name: "Attic",
      next_follow_up_time: null,
      calendar_reminder_minutes: 15,
    });
  });

  it("opens the lead of the address in its editor and keeps only leadId", async () => {
    window.localStorage.setItem(ARCHIVED_SECTION_KEY, "false");
    renderPage("/app/leads?leadId=3&edit=1");
    const archived = await screen.findByRole("region", { name: "Archived" });
    await within(archived).findByRole("form", { name: "Edit lead Old Baker" });
    await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent(/^\/app\/leads\?leadId=3$/));
  });

  it("opens the editor again when the same address is followed again while the page is open", async () => {
    const address = "/app/leads?leadId=1&edit=1";
    const user = renderPage(address, address);
    const active = await screen.findByRole("region", { name: "Active" });
    await within(active).findByRole("form", { name: "Edit lead Rosa Gray" });
    await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent(/^\/app\/leads\?leadId=1$/));
    for (let round = 0; round < 2; round += 1) {
      await user.click(screen.getByRole("button", { name: "Cancel lead editing" }));
      expect(screen.queryByRole("form", { name: "Edit lead Rosa Gray" })).toBeNull();
      await user.click(screen.getByRole("button", { name: `Follow ${address}` }));
      await within(active).findByRole("form", { name: "Edit lead Rosa Gray" });
      await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent(/^\/app\/leads\?leadId=1$/));
    }
  });

  it("keeps the activity dialog and its values when logging fails, and saves it after", async () => {
    let fail = true;
    routes["POST /leads/:id/activities"] = () =>
      fail
        ? json(500, { detail: "The activity log is busy." })
        : json(201, {
            lead: leads[0],
            activity: {
              id: 90,
              lead_id: 1,
              activity_type: "meeting",
              calendar_event_id: 12,
              occurred_at: "2026-12-13T17:00:00Z",
              actor_name: "Dana",
              is_system: false,
              previous_status: "active",
              next_status: "active",
              appointment_status: "scheduled",
              appointment_date: "2026-12-20",
              appointment_start_time: null,
              appointment_end_time: null,
              appointment_timezone: "America/Phoenix",
              outcome: null,
              note: null,
              calendar_event_is_completed: false,
            },
          });
    const user = renderPage();
    const card = await screen.findByRole("article", { name: "Rosa Gray" });
    await user.click(within(card).getByRole("button", { name: "Log Activity" }));
    const dialog = screen.getByRole("dialog", { name: "Log Activity — Rosa Gray" });
    await user.selectOptions(within(dialog).getByRole("combobox", { name: "Activity Type" }), "meeting");
    within(dialog).getByText("Leave both times blank for an all-day activity. Times use America/Phoenix.");
    await user.click(within(dialog).getByRole("button", { name: "Save Activity" }));
    within(dialog).getByText("Choose an appointment date.");
    expect(writes()).toEqual([]);
    await user.type(within(dialog).getByLabelText("Scheduled Date"), "2026-12-20");
    await user.type(within(dialog).getByRole("textbox", { name: "Notes (optional)" }), "Bring samples");
    await user.click(within(dialog).getByRole("button", { name: "Save Activity" }));
    await within(dialog).findByText("The activity log is busy.");
    expect(within(dialog).getByRole("textbox", { name: "Notes (optional)" })).toHaveValue("Bring samples");
    fail = false;
    await user.click(within(dialog).getByRole("button", { name: "Save Activity" }));
    await screen.findByText("Activity saved. Scheduled item created. 1 Calendar Synchronization change pending.");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(writes()[1].body).toMatchObject({
      activity_type: "meeting",
      add_to_calendar: true,
      appointment_start_time: "",
      appointment_timezone: "America/Phoenix",
      note: "Bring samples",
    });
    expect(screen.getByRole("button", { name: "Collapse lead Rosa Gray" })).toBeInTheDocument();
  });

  it("shows a failed deletion in its dialog only, and a failed conversion in the error line", async () => {
    routes["DELETE /leads/:id"] = () => json(403, { detail: "Only an owner or administrator can delete leads." });
    routes["POST /leads/:id/convert"] = () => json(409, { detail: "This lead is already converted." });
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Expand lead Rosa Gray" }));
    await user.click(screen.getByRole("button", { name: "Convert to Project" }));
    await screen.findByRole("alert");
    expect(screen.getByRole("alert")).toHaveTextContent("This lead is already converted.");
    await user.click(screen.getByRole("button", { name: "Delete lead Rosa Gray" }));
    const question = screen.getByRole("alertdialog", { name: "Delete lead Rosa Gray?" });
    await user.keyboard("{Escape}");
    await user.click(within(question).getByRole("button", { name: "Delete Lead" }));
    await within(question).findByText("Only an owner or administrator can delete leads.");
    expect(screen.getAllByRole("alert")).toHaveLength(1);
    await user.click(within(question).getByRole("button", { name: "Cancel" }));
    expect(screen.getByRole("alert")).toHaveTextContent("Only an owner or administrator can delete leads.");
  });

  it("converts and replaces the address with the new project's, loading that page's code meanwhile", async () => {
    let answer = () => {};
    routes["POST /leads/:id/convert"] = () => new Promise((resolve) => (answer = () => resolve(json(200, { project_id: 77 }))));
    const projectsPageCode = vi.fn(async () => ({}));
    registerRoutePreload("/app/projects", projectsPageCode);
    const user = renderPage();
    await user.click(await screen.findByRole("button", { name: "Expand lead Rosa Gray" }));
    await user.click(screen.getByRole("button", { name: "Convert to Project" }));
    await waitFor(() => expect(requests.map((request) => request.key)).toContain("POST /leads/:id/convert"));
    expect(projectsPageCode).toHaveBeenCalledOnce();
    answer();
    await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent("/app/projects?projectId=77"));
  });

  it("takes the list its route asked for a moment ago instead of asking again", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    client.setQueryData(["leads"], leads);
    renderPage("/app/leads", undefined, client);
    await screen.findByRole("article", { name: "Rosa Gray" });
    expect(requests.filter((request) => request.key === "GET /leads")).toEqual([]);
  });

  it("draws fifty leads at a time, and the lead of the address wherever it stands", async () => {
    leads = Array.from({ length: 120 }, (_, index) => lead(index + 1, { customer_name: `Client ${index + 1}` }));
    const user = renderPage("/app/leads?leadId=110&edit=1");
    const active = await screen.findByRole("region", { name: "Active" });
    await within(active).findByRole("form", { name: "Edit lead Client 110" });
    expect(within(active).getAllByRole("article")).toHaveLength(109);
    await user.click(within(active).getByRole("button", { name: "Cancel lead editing" }));
    expect(within(active).getAllByRole("article")).toHaveLength(50);
    await user.click(within(active).getByRole("button", { name: "Show more (50 of 120)" }));
    expect(within(active).getAllByRole("article")).toHaveLength(100);
  });

  it("keeps the colour dialog open with the message when saving fails", async () => {
    routes["PUT /settings/leads-color"] = () => json(500, { detail: "Settings are being moved." });
    const user = renderPage();
    const button = await screen.findByRole("button", { name: "Leads Color" });
    await waitFor(() => expect(button).toBeEnabled());
    await user.click(button);
    const dialog = screen.getByRole("dialog", { name: "Leads Color" });
    expect(within(dialog).getByLabelText("Calendar Color")).toHaveValue("#0f766e");
    await user.click(within(dialog).getByRole("button", { name: "Save" }));
    await within(dialog).findByText("Settings are being moved.");
    expect(writes()[0]).toEqual({ key: "PUT /settings/leads-color", body: { color: "#0f766e" } });
  });
});
