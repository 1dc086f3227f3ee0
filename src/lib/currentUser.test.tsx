/**
 * The current user's query module, in the shape every resource keeps: a key
 * whose value does not change, options that bind the fetcher to it, and a hook
 * through which all readers share one cache entry while tuning only their own
 * options.
 */
import { render, screen } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import * as api from "@/lib/api";
import { currentUserKeys, currentUserQueryOptions, useCurrentUser } from "@/lib/currentUser";

afterEach(() => vi.restoreAllMocks());

describe("current user queries", () => {
  it('binds GET /auth/me to the key ["current-user"]', async () => {
    const request = vi.spyOn(api, "apiRequest").mockResolvedValue({ email: "owner@example.com" });
    const client = new QueryClient();
    expect(currentUserKeys.all).toEqual(["current-user"]);
    await expect(client.fetchQuery(currentUserQueryOptions())).resolves.toEqual({ email: "owner@example.com" });
    expect(request).toHaveBeenCalledWith("/auth/me");
    expect(client.getQueryData(["current-user"])).toEqual({ email: "owner@example.com" });
  });

  it("lets readers with their own options share one request and one record", async () => {
    const request = vi.spyOn(api, "apiRequest").mockResolvedValue({ email: "owner@example.com" });
    function Reader({ name, interval, enabled }: { name: string; interval?: number; enabled?: boolean }) {
      const user = useCurrentUser({ refetchInterval: interval, enabled });
      return <p>{`${name} ${user.data?.email ?? "none"}`}</p>;
    }
    render(
      <QueryClientProvider client={new QueryClient()}>
        <Reader name="Header" />
        <Reader name="Sidebar" interval={15_000} />
        <Reader name="Hidden" enabled={false} />
      </QueryClientProvider>,
    );
    expect(await screen.findByText("Header owner@example.com")).toBeInTheDocument();
    expect(screen.getByText("Sidebar owner@example.com")).toBeInTheDocument();
    expect(request).toHaveBeenCalledTimes(1);
  });
});
