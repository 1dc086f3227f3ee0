import type { ReactNode } from "react";
import { act, renderHook, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import type { CalendarEvent, CalendarEventInput } from "@/records/calendar";
import { installFakeService, json, type FakeRoute } from "@/test/fakeService";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import type { CalendarPanelState } from "../lib/panelState";
import { makeEvent } from "../testing/calendarFixtures";
import { useEventActions, type EventActionsInput } from "./useEventActions";

/** No synchronisation on this host: the export steps end at once. */
const NO_SYNC = {
  read: () => ({ available: false, enabled: false, destinationId: null, destinations: [] }),
  deviceName: "Calendar",
  deviceCalendarAvailable: false,
} as unknown as CalendarSync;

const BODY = { category: "business", business_id: 10, title: "Site visit" } as CalendarEventInput;

function renderActions(
  routes: Record<string, FakeRoute>,
  panel: CalendarPanelState | null,
  defaultBusinessId: number | null = 10,
) {
  const service = installFakeService(routes);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidations = vi.spyOn(client, "invalidateQueries");
  const page = { saveError: null as string | null, warning: null as string | null, closed: 0, shown: [] as string[] };
  const input: EventActionsInput = {
    panel,
    panelEvent: undefined,
    defaultBusinessId,
    businesses: [],
    sync: NO_SYNC,
    setSaveError: (text) => (page.saveError = text),
    setWarning: (text) => (page.warning = text),
    closePanel: () => (page.closed += 1),
    showSaved: (saved, created) => page.shown.push(`${saved.id} ${created ? "created" : "edited"}`),
  };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <UndoProvider>{children}</UndoProvider>
    </QueryClientProvider>
  );
  const hook = renderHook(() => useEventActions(input), { wrapper });
  const writes = () => service.requests.filter((request) => !request.key.startsWith("GET "));
  return { ...hook, page, writes, invalidations };
}

afterEach(() => vi.unstubAllGlobals());

describe("saving an event from the editor", () => {
  it.each<[string, CalendarPanelState, Record<string, FakeRoute>, string]>([
    [
      "creates",
      { mode: "create", date: "2026-03-10", requestId: 1 },
      { "POST /calendar/events": () => json(201, makeEvent({ id: 5 })) },
      "5 created",
    ],
    [
      "edits",
      { mode: "edit", eventId: 5, requestId: 1 },
      { "PATCH /calendar/events/5": () => json(200, makeEvent({ id: 5 })) },
      "5 edited",
    ],
  ])("%s the event, closes the editor, shows it and refreshes the calendar", async (_case, panel, routes, shown) => {
    const view = renderActions(routes, panel);
    await act(() => view.result.current.savePanelEvent(BODY));
    expect(view.page).toMatchObject({ saveError: null, closed: 1, shown: [shown] });
    expect(view.writes()).toHaveLength(1);
    expect(view.invalidations).toHaveBeenCalledWith({ queryKey: ["calendar"] });
    expect(view.result.current.isSaving).toBe(false);
  });

  it.each<[string, Record<string, FakeRoute>, number | null, string, number]>([
    [
      "a refusal for missing fields",
      { "POST /calendar/events": () => json(422, { detail: [] }) },
      10,
      "Calendar event could not be saved. Check the required fields and try again.",
      1,
    ],
    [
      "no business to save into",
      {},
      null,
      "Business context is unavailable. Choose or activate a business workspace, then try again.",
      0,
    ],
  ])("keeps the editor open with %s", async (_case, routes, defaultBusinessId, text, sent) => {
    const view = renderActions(routes, { mode: "create", date: "2026-03-10", requestId: 1 }, defaultBusinessId);
    await act(() => view.result.current.savePanelEvent({ ...BODY, business_id: null }));
    expect(view.page).toMatchObject({ saveError: text, closed: 0, shown: [] });
    expect(view.writes()).toHaveLength(sent);
  });
});

describe("deleting an event", () => {
  const event = makeEvent({ id: 5, title: "Site visit" });
  const panel: CalendarPanelState = { mode: "edit", eventId: 5, requestId: 1 };

  async function deleteAndUndo(view: ReturnType<typeof renderActions>, deleted: CalendarEvent = event) {
    await act(() => view.result.current.deletePanelEvent(deleted));
    await screen.findByText("Calendar event deleted.");
    await userEvent.click(screen.getByRole("button", { name: "Undo" }));
  }

  it("closes the editor and offers the undo that makes the event again", async () => {
    const view = renderActions(
      {
        "DELETE /calendar/events/5": () => new Response(null, { status: 204 }),
        "POST /calendar/events": () => json(201, makeEvent({ id: 6 })),
      },
      panel,
    );
    await deleteAndUndo(view);
    await waitFor(() =>
      expect(view.writes().map((request) => request.key)).toEqual(["DELETE /calendar/events/5", "POST /calendar/events"]),
    );
    expect(view.writes()[1].body).toMatchObject({ title: "Site visit", business_id: 10, start_date: "2026-03-10" });
    expect(view.page).toMatchObject({ closed: 1, warning: null });
  });

  it.each<[string, CalendarEvent, number | null, Record<string, FakeRoute>, string]>([
    [
      "the service refuses the event again",
      event,
      10,
      { "POST /calendar/events": () => json(503, { detail: "The calendar is read-only for now." }) },
      "The calendar is read-only for now.",
    ],
    [
      "no business is left to put it in",
      makeEvent({ id: 5, business_id: null }),
      null,
      {},
      "Calendar event could not be restored.",
    ],
  ])("tells in the warning when the undo fails because %s", async (_case, deleted, defaultBusinessId, routes, text) => {
    const view = renderActions(
      { "DELETE /calendar/events/5": () => new Response(null, { status: 204 }), ...routes },
      panel,
      defaultBusinessId,
    );
    await deleteAndUndo(view, deleted);
    await waitFor(() => expect(view.page.warning).toBe(text));
  });

  it("keeps the editor open and warns when the service refuses the delete", async () => {
    const view = renderActions({ "DELETE /calendar/events/5": () => json(409, { detail: "The event is locked." }) }, panel);
    await act(() => view.result.current.deletePanelEvent(event));
    expect(view.page).toMatchObject({ saveError: "The event is locked.", warning: "The event is locked.", closed: 0 });
    expect(screen.queryByText("Calendar event deleted.")).toBeNull();
  });
});
