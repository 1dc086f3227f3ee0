import { act, configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { json } from "@/test/fakeApi";
import { FieldNotesPage } from "@/features/field-notes/FieldNotesPage";
import { encodeProviderCalendarId, encodeProviderEventId } from "@/features/calendar/sync/calendarSynchronization";
import {
  installProjectsService,
  type ServiceFixtures,
  type WriteHandler,
} from "@/features/field-notes/testing/testProjectsService";

configure({ asyncUtilTimeout: 5000 });

function renderDeck(writes: Record<string, WriteHandler> = {}, prepare?: (fixtures: ServiceFixtures) => void) {
  const service = installProjectsService(writes, prepare);
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <UndoProvider>
        <MemoryRouter initialEntries={["/app/projects?projectId=10"]}>
          <Routes>
            <Route path="/app/projects" element={<FieldNotesPage />} />
          </Routes>
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
  return { service, queryClient };
}

async function openSchedule() {
  const user = userEvent.setup();
  await screen.findByRole("heading", { name: "Deck" });
  await user.click(screen.getByRole("button", { name: "Schedule" }));
  return { user, panel: screen.getByRole("region", { name: "Schedule" }) };
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("project schedule", () => {
  it.each([
    [[], "Schedule generated."],
    [['"Paint" has no estimated hours.', "Predecessor loop."], '"Paint" has no estimated hours. Predecessor loop.'],
  ])("generates from the stored start date and shows the warnings %j", async (warnings, text) => {
    const { service } = renderDeck({ "POST /field-notes/projects/10/schedule": () => json(200, { warnings }) });
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Generate Schedule" }));
    expect(await screen.findByRole("status")).toHaveTextContent(text);
    expect(service.writes()).toEqual([{ method: "POST", path: "/field-notes/projects/10/schedule", body: undefined }]);
  });

  it("shows a failed generation", async () => {
    renderDeck({
      "POST /field-notes/projects/10/schedule": () => json(422, { detail: "Set and save the project start date first." }),
    });
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Generate Schedule" }));
    expect(await screen.findByRole("status")).toHaveTextContent("Set and save the project start date first.");
  });

  it("keeps the typed start date with the failure, and a refresh with the same stored date does not reset it", async () => {
    let answer = () => json(403, { detail: "Only an owner or administrator can change projects." });
    const { service, queryClient } = renderDeck({ "PATCH /field-notes/projects/10": () => answer() });
    const { user, panel } = await openSchedule();
    const field = within(panel).getByLabelText("Project Start");
    const save = within(panel).getByRole("button", { name: "Save Start Date" });
    expect(field).toHaveValue("2026-03-01");
    expect(save).toBeDisabled();
    await user.clear(field);
    await user.type(field, "2026-04-06");
    await user.click(save);
    expect(await within(panel).findByRole("alert")).toHaveTextContent("Only an owner or administrator can change projects.");
    expect(field).toHaveValue("2026-04-06");
    await act(() => queryClient.invalidateQueries());
    expect(field).toHaveValue("2026-04-06");

    answer = () => json(200, {});
    await user.clear(field);
    await user.click(save);
    await waitFor(() => expect(service.writes().at(-1)?.body).toEqual({ start_date: null }));
  });

  it("unlocks a pinned task once for two quick clicks, with the expected manual dates", async () => {
    let release: (response: Response) => void = () => undefined;
    const { service } = renderDeck({
      "PATCH /field-notes/tasks/100/unlock": () => new Promise<Response>((resolve) => (release = resolve)) as unknown as Response,
    });
    const user = userEvent.setup();
    const lock = await screen.findByRole("button", { name: "Unlock project task Frame" });
    expect(lock).toHaveAttribute("title", "Unlock task for the next schedule regeneration");
    await user.click(lock);
    const busy = await screen.findByRole("button", { name: "Unlocking project task Frame" });
    expect(busy).toBeDisabled();
    busy.removeAttribute("disabled");
    await user.click(busy);
    await act(async () =>
      release(json(409, { detail: "This task’s manual dates changed since you loaded it. Refresh and try again." })),
    );
    expect(await screen.findByRole("status")).toHaveTextContent("This task’s manual dates changed since you loaded it.");
    expect(service.writes()).toEqual([
      {
        method: "PATCH",
        path: "/field-notes/tasks/100/unlock",
        body: { expected_manual_start: "2026-03-02", expected_manual_finish: null },
      },
    ]);
  });
});

describe("project calendar synchronization", () => {
  const PRIMARY = encodeProviderCalendarId("google", "primary");
  const connections = (connected: boolean) => () =>
    json(200, [
      { provider: "google", connected, configured: true },
      { provider: "microsoft", connected: false, configured: true },
    ]);
  const calendars = () =>
    json(200, [
      { id: "primary", title: "Owner", source_title: "Google", color: "#4285f4", account_name: "owner@example.com" },
      { id: "crew", title: "Crew Schedule", source_title: "Google", color: "#0b8043", account_name: "owner@example.com" },
    ]);

  /** A service whose writes of businesses, projects and items change its fixtures, as the real one would. */
  function renderWithCalendar(
    extra: Record<string, WriteHandler> = {},
    destination: string | null = null,
    prepare?: (fixtures: ServiceFixtures) => void,
  ) {
    let fixtures: ServiceFixtures | null = null;
    const patch =
      <T extends { id: number }>(rows: () => T[], id: number) =>
      (body: unknown) => {
        const row = rows().find((entry) => entry.id === id)!;
        Object.assign(row, body);
        return json(200, row);
      };
    const rendered = renderDeck(
      {
        "GET /calendar/synchronization/connections": connections(true),
        "GET /calendar/synchronization/google/calendars": calendars,
        "PATCH /businesses/2": patch(() => fixtures!.businesses.businesses, 2),
        "PATCH /field-notes/projects/10": patch(() => fixtures!.projects, 10),
        "PATCH /field-notes/100": patch(() => fixtures!.items, 100),
        "POST /calendar/synchronization/google/events": () => json(200, { external_event_id: "g-frame", missing: false }),
        ...extra,
      },
      (given) => {
        fixtures = given;
        Object.assign(given.businesses.businesses[0], {
          apple_calendar_id: destination,
          apple_calendar_name: destination ? "Owner" : null,
        });
        prepare?.(given);
      },
    );
    return rendered;
  }

  it("chooses a destination, syncs the scheduled task as a timed work day and shows it synced", async () => {
    const { service } = renderWithCalendar();
    const { user, panel } = await openSchedule();
    expect(within(panel).getByText("1 calendar task or cleanup changes pending")).toBeInTheDocument();
    expect(screen.getByText("Calendar pending")).toBeInTheDocument();

    await user.click(within(panel).getByRole("button", { name: "Calendar: Choose" }));
    const destination = await within(panel).findByRole("combobox", { name: "Summit Roofing calendar destination" });
    expect(
      within(destination)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose Calendar", "Crew Schedule", "Owner"]);
    await user.selectOptions(destination, "Owner");
    expect(await within(panel).findByRole("status", { name: "Calendar status" })).toHaveTextContent(
      "Summit Roofing will sync project timeline tasks to Owner.",
    );
    expect(service.writes().find((request) => request.path === "/businesses/2")?.body).toEqual({
      apple_calendar_id: PRIMARY,
      apple_calendar_name: "Owner",
    });

    await user.click(within(panel).getByRole("button", { name: "Sync Timeline Tasks" }));
    await waitFor(() =>
      expect(within(panel).getByRole("status", { name: "Calendar status" })).toHaveTextContent(/^Calendar synced \S/),
    );
    const created = service.writes().find((request) => request.path === "/calendar/synchronization/google/events");
    expect(created?.body).toMatchObject({
      calendar_id: "primary",
      external_event_id: null,
      title: "Deck: Frame",
      all_day: false,
      start_date: "2026-03-02T08:00:00[America/Denver]",
      end_date: "2026-03-02T12:00:00[America/Denver]",
      timezone: "America/Denver",
    });
    expect(await screen.findByText("Calendar synced")).toBeInTheDocument();
    expect(within(panel).getByText(/^0 calendar task or cleanup changes pending • Last synced /)).toBeInTheDocument();
  });

  it.each([
    [
      "no account connected",
      { "GET /calendar/synchronization/connections": connections(false) },
      PRIMARY,
      "Calendar Synchronization access was not granted or no provider account is connected.",
    ],
    ["no destination chosen", {}, null, "Choose a writable calendar destination for Summit Roofing before synchronizing."],
    [
      "a destination no longer offered",
      {},
      encodeProviderCalendarId("google", "gone"),
      "Choose a writable calendar destination for Summit Roofing before synchronizing.",
    ],
  ])("refuses to sync with %s and writes nothing", async (_name, writes, destination, text) => {
    const { service } = renderWithCalendar(writes, destination);
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Sync Timeline Tasks" }));
    expect(await within(panel).findByRole("status", { name: "Calendar status" })).toHaveTextContent(text);
    expect(service.writes()).toEqual([]);
  });

  it.each([
    ["deletes the linked events of the business's projects, archived ones included, then clears it", true],
    ["keeps the destination when a linked event cannot be deleted", false],
  ])("clearing the destination %s", async (_name, deletes) => {
    const event = (id: string) => encodeProviderEventId("google", id, "primary");
    const { service } = renderWithCalendar(
      {
        "DELETE /calendar/synchronization/google/events/g-deck": () => json(200, { deleted: true, missing: false }),
        "DELETE /calendar/synchronization/google/events/g-barn": () =>
          deletes ? json(200, { deleted: true, missing: false }) : json(409, { detail: "Google Calendar is not connected." }),
        "PATCH /field-notes/projects/11": () => json(200, {}),
        "PATCH /field-notes/projects/13": () => json(200, {}),
      },
      PRIMARY,
      ({ projects, items }) => {
        Object.assign(
          items.find((item) => item.id === 100)!,
          { apple_event_id: event("g-deck"), apple_calendar_id: PRIMARY },
        );
        // The archived project of the same business.
        Object.assign(
          projects.find((project) => project.id === 13)!,
          { calendar_sync_state: JSON.stringify({ start_date: { externalEventId: event("g-barn") } }) },
        );
      },
    );
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Calendar: Owner" }));
    await user.selectOptions(
      await within(panel).findByRole("combobox", { name: "Summit Roofing calendar destination" }),
      "Choose Calendar",
    );
    const status = await within(panel).findByRole("status", { name: "Calendar status" });
    const writes = service.writes().map(({ method, path }) => `${method} ${path.replace(/\?.*$/, "")}`);
    expect(writes.slice(0, 3)).toEqual([
      "DELETE /calendar/synchronization/google/events/g-deck",
      "PATCH /field-notes/100",
      "PATCH /field-notes/projects/10",
    ]);
    if (deletes) {
      expect(status).toHaveTextContent("Summit Roofing no longer has a calendar destination assignment.");
      expect(writes).toContain("DELETE /calendar/synchronization/google/events/g-barn");
      expect(service.writes().at(-1)).toMatchObject({
        path: "/businesses/2",
        body: { apple_calendar_id: null, apple_calendar_name: null },
      });
    } else {
      expect(status).toHaveTextContent(
        "Linked calendar events could not be removed. Project Start: Google Calendar is not connected.",
      );
      expect(writes).not.toContain("PATCH /businesses/2");
    }
  });

  it("lists a stored destination that is no longer offered as unavailable", async () => {
    renderWithCalendar({}, encodeProviderCalendarId("google", "gone"));
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Calendar: Owner" }));
    const destination = await within(panel).findByRole("combobox", { name: "Summit Roofing calendar destination" });
    expect(within(destination).getByRole("option", { name: "Owner (unavailable)" })).toBeDisabled();
  });
});
