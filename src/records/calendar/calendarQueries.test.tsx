import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { installFakeService, json } from "@/test/fakeService";
import { calendarKeys, useCalendarRange, useCalendarReminder } from "./calendarQueries";

afterEach(() => vi.unstubAllGlobals());

function wrapper() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: 1, retryDelay: 0 } } });
  const Wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  return { client, Wrapper };
}

describe("calendar queries", () => {
  it("caches a normalised range under its key", async () => {
    installFakeService({ "GET /calendar": () => json(200, { calendar_events: [{ id: 1 }], project_tasks: null }) });
    const { client, Wrapper } = wrapper();
    const { result } = renderHook(() => useCalendarRange("2026-12-01", "2026-12-31"), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(client.getQueryData(["calendar", "2026-12-01", "2026-12-31", "all"])).toMatchObject({
      calendar_events: [{ id: 1 }],
      project_tasks: [],
    });
    expect(calendarKeys.range("a", "b").slice(0, 1)).toEqual(calendarKeys.all);
  });

  it("reads a reminder once, with its id encoded", async () => {
    const { requests } = installFakeService({
      "GET /calendar/reminders/open/a%2Fb": () => json(404, { detail: "Reminder not found." }),
    });
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useCalendarReminder("a/b"), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error?.message).toBe("Reminder not found.");
    expect(requests).toHaveLength(1);
  });
});
