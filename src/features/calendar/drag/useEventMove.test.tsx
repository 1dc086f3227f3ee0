import type { ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { installFakeService, json, type FakeRoute } from "@/test/fakeService";
import type { CalendarSync } from "../connection/useCalendarSyncState";
import { makeEvent } from "../testing/calendarFixtures";
import { useEventMove } from "./useEventMove";

const NO_SYNC = { read: () => ({ destinationId: null }) } as unknown as CalendarSync;

function renderMove(routes: Record<string, FakeRoute>) {
  const service = installFakeService(routes);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidations = vi.spyOn(client, "invalidateQueries");
  const page = { saveError: null as string | null, warning: null as string | null, moved: [] as string[] };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const hook = renderHook(
    () =>
      useEventMove({
        firstBusinessId: 10,
        sync: NO_SYNC,
        setSaveError: (text) => (page.saveError = text),
        setWarning: (text) => (page.warning = text),
        showMoved: (saved) => page.moved.push(saved.start_date),
      }),
    { wrapper },
  );
  return { ...hook, page, service, invalidations };
}

afterEach(() => vi.unstubAllGlobals());

const event = makeEvent({ id: 5, start_date: "2026-03-10" });
const target = { date: "2026-03-12" };

describe("moving an event", () => {
  it("moves the event as stored, shows where it went and refreshes the calendar", async () => {
    const view = renderMove({
      "GET /calendar/events/5": () => json(200, event),
      "PATCH /calendar/events/5": () => json(200, makeEvent({ id: 5, start_date: "2026-03-12" })),
    });
    await act(async () => view.result.current.dropEvent(event, target));
    await vi.waitFor(() => expect(view.page.moved).toEqual(["2026-03-12"]));
    await vi.waitFor(() => expect(view.result.current.isMoving).toBe(false));
    expect(view.invalidations).toHaveBeenCalledWith({ queryKey: ["calendar"] });
    expect(view.page.warning).toBeNull();
  });

  it("puts a refusal in the save error and the warning", async () => {
    const view = renderMove({
      "GET /calendar/events/5": () => json(200, event),
      "PATCH /calendar/events/5": () => json(409, { detail: "The event is locked." }),
    });
    await act(async () => view.result.current.dropEvent(event, target));
    await vi.waitFor(() => expect(view.page.warning).toBe("The event is locked."));
    expect(view.page.saveError).toBe("The event is locked.");
    expect(view.page.moved).toEqual([]);
  });
});

describe("an event's lock", () => {
  it("tells a refusal in the warning", async () => {
    const view = renderMove({ "PATCH /calendar/events/5": () => json(409, { detail: "Only the owner can lock this event." }) });
    act(() => view.result.current.lock.toggle(event));
    await vi.waitFor(() => expect(view.page.warning).toBe("Only the owner can lock this event."));
    expect(view.service.requests.map((request) => request.body)).toEqual([{ is_schedule_locked: true }]);
    await vi.waitFor(() => expect(view.result.current.lock.busy).toBe(false));
  });
});
