import type { ReactNode } from "react";
import { QueryClientProvider, useQuery } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import { apiRequest } from "./api";
import { createAppQueryClient } from "./queryClient";

function wrapperFor(client: ReturnType<typeof createAppQueryClient>) {
  return ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

describe("the application's query defaults", () => {
  const fetchMock = vi.fn<typeof fetch>();

  beforeEach(() => {
    fetchMock.mockReset().mockRejectedValue(new TypeError("Failed to fetch"));
    vi.stubGlobal("fetch", fetchMock);
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ["the default retry", undefined, 4],
    ["a query's own retry count", 0, 2],
  ])("a GET that cannot connect reaches the transport twice per try (%s)", async (_name, retry, calls) => {
    const client = createAppQueryClient();
    const { result } = renderHook(
      () =>
        useQuery({
          queryKey: ["unreachable"],
          queryFn: () => apiRequest("/auth/me"),
          retryDelay: 1,
          // Leaving the key out (not undefined) keeps the application's default.
          ...(retry === undefined ? {} : { retry }),
        }),
      { wrapper: wrapperFor(client) },
    );
    await waitFor(() => expect(result.current.isError).toBe(true), { timeout: 8000 });
    expect(fetchMock).toHaveBeenCalledTimes(calls);
    expect(result.current.error).toMatchObject({ status: 0 });
  });

  it("does not refetch when the window regains focus", () => {
    expect(createAppQueryClient().getDefaultOptions().queries?.refetchOnWindowFocus).toBe(false);
  });
});
