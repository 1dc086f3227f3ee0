/**
 * The calendar page loaded again after a provider's sign-in: the kept draft
 * reopens the editor, a return for another provider discards it and is still
 * completed, and the address loses the provider's parameters.
 */
import { render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { installFakeService, json } from "@/test/fakeService";
import { makeRange } from "../testing/calendarFixtures";
import { defaultEventDraft } from "../lib/eventDraft";
import { OAUTH_RETURN_STORAGE_KEY, storeOAuthReturnDraft } from "../connection/oauthReturnDraft";
import { CalendarPage } from "../CalendarPage";

const SLOW = { timeout: 8000 };
const token = (provider: string) => `h.${btoa(JSON.stringify({ provider, return_client: "web" })).replace(/=+$/, "")}.sig`;
const BUSINESSES = {
  businesses: [
    {
      id: 10,
      name: "Summit Roofing",
      color: "#2f6f9f",
      is_personal: false,
      icon: "",
      logo_url: null,
      timezone: "America/Denver",
      work_days: [1, 2, 3, 4, 5],
      hours_per_workday: 8,
    },
  ],
  active_business_id: 10,
  primary_business_id: 10,
};

function setup() {
  return installFakeService({
    "GET /auth/me": () =>
      json(200, { id: 1, email: "ann@example.test", full_name: "Ann", role: "admin", is_owner: true, permissions: null }),
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /personal-workspace": () => json(200, { name: "Home", color: "#112233" }),
    "GET /field-notes/projects": () => json(200, []),
    "GET /calendar": () => json(200, makeRange()),
    "GET /calendar/synchronization/connections": () =>
      json(200, [
        { provider: "google", connected: false, configured: true },
        { provider: "microsoft", connected: true, configured: true },
      ]),
    "GET /calendar/synchronization/microsoft/calendars": () =>
      json(200, [{ id: "AAMk", title: "Calendar", source_title: "Outlook", color: "#0078d4", account_name: "ann@example.test" }]),
    "POST /calendar/synchronization/microsoft/complete": () => json(200, { provider: "microsoft", connected: true }),
  });
}

function renderPage(path: string) {
  window.history.replaceState(null, "", path);
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <UndoProvider>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="/app/calendar" element={<CalendarPage />} />
          </Routes>
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
}

function keepDraft(provider: "google" | "microsoft") {
  const draft = defaultEventDraft({ date: "2026-03-12", businesses: [], defaultBusinessId: 10, personalColor: "#28534f" });
  storeOAuthReturnDraft({
    provider,
    panel: { mode: "create", date: "2026-03-12", requestId: 7 },
    draft: { ...draft, title: "Typed before leaving" },
    synchronizationEnabled: true,
    destinationCalendarId: null,
  });
}

beforeEach(() => {
  sessionStorage.clear();
  localStorage.clear();
});
afterEach(() => vi.unstubAllGlobals());

describe("calendar page after a provider's sign-in", { timeout: 30_000 }, () => {
  it("reopens the editor with the kept draft when loaded again without the provider's answer, completing nothing", async () => {
    const { requests } = setup();
    keepDraft("google");
    renderPage("/app/calendar");
    const title = await screen.findByRole("textbox", { name: "Title" }, SLOW);
    expect(title).toHaveValue("Typed before leaving");
    expect(screen.getByRole("heading", { name: "Add Event" })).toBeInTheDocument();
    expect(requests.some((request) => request.key.endsWith("/complete"))).toBe(false);
  });

  it("discards a draft kept for another provider and still completes the returned one", async () => {
    const { requests } = setup();
    keepDraft("google");
    renderPage(`/app/calendar?code=granted&state=${token("microsoft")}`);
    await waitFor(
      () =>
        expect(requests.find((request) => request.key === "POST /calendar/synchronization/microsoft/complete")?.body).toEqual({
          code: "granted",
          state: token("microsoft"),
        }),
      SLOW,
    );
    expect(sessionStorage.getItem(OAUTH_RETURN_STORAGE_KEY)).toBeNull();
    await waitFor(() => expect(window.location.search).toBe(""));
    expect(screen.queryByRole("heading", { name: "Add Event" })).toBeNull();
  });

  it("tells a canceled sign-in in the restored editor and leaves the address without parameters", async () => {
    setup();
    keepDraft("microsoft");
    renderPage(`/app/calendar#error=access_denied&state=${token("microsoft")}`);
    expect(
      await screen.findByText("Microsoft Calendar connection was canceled. Your event draft is still open.", {}, SLOW),
    ).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("Typed before leaving");
    expect(window.location.search + window.location.hash).toBe("");
  });
});
