import { renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import * as api from "@/lib/api";
import { startLeadsReads, useLeadList } from "./routeLeadList";

const LATER_MS = 5_000;

describe("the lead list of the leads route", () => {
  let client: QueryClient;
  let listReads: number;
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    listReads = 0;
    vi.spyOn(api, "apiRequest").mockImplementation(async () => {
      listReads += 1;
      return [];
    });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const mountPage = async () => {
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>{children}</QueryClientProvider>
    );
    const { result } = renderHook(() => useLeadList(), { wrapper });
    await waitFor(() => expect(result.current.isFetching).toBe(false));
  };
  const answered = () => waitFor(() => expect(client.getQueryState(["leads"])?.status).toBe("success"));

  it.each([
    // Modules that arrive seconds after the answer (a busy machine) must not cost a second read of thousands of leads.
    ["the route's own answer, however late the page mounts", 1, true],
    // Left and chosen again: the answer of an earlier visit is read again.
    ["an earlier visit's answer, once the route is chosen again", 2, false],
  ])("the page takes %s", async (_case, reads, fresh) => {
    startLeadsReads(client);
    await answered();
    if (!fresh) startLeadsReads(client);
    vi.setSystemTime(Date.now() + LATER_MS);
    await mountPage();
    expect(listReads).toBe(reads);
  });

  it("reads a list another page left behind again, unless it is a moment old", async () => {
    client.setQueryData(["leads"], []);
    await mountPage();
    expect(listReads).toBe(0);
    vi.setSystemTime(Date.now() + LATER_MS);
    client.clear();
    client.setQueryData(["leads"], [], { updatedAt: Date.now() - LATER_MS });
    await mountPage();
    expect(listReads).toBe(1);
  });
});
