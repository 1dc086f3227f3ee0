import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const apiRequest = vi.fn();
vi.mock("../api", () => ({ apiRequest: (...args: unknown[]) => apiRequest(...args) }));

import { useAuthStore } from "../tokenStore";
import { NAVIGATION_CACHE_KEY, useNavigationPreferences } from "./navigationPreferences";
import { saveNavigationPreferences } from "./navigationLayout";
import { resetNavigationMigrationMemory, useNavigationSync } from "./useNavigationSync";

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
}
function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const EMPTY = { order: [], hidden_ids: [] };
const customOrder = ["chat", "home"];

function wire(order: string[], hidden: string[] = []) {
  return { order, hidden_ids: hidden };
}

function setup(email: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const hook = renderHook(({ who }) => useNavigationSync(who), { wrapper, initialProps: { who: email } });
  return { client, ...hook };
}

function putCalls() {
  return apiRequest.mock.calls.filter(([, options]) => options?.method === "PUT");
}

beforeEach(() => {
  apiRequest.mockReset();
  localStorage.clear();
  resetNavigationMigrationMemory();
  useNavigationPreferences.getState().resetForAccount(null);
  useAuthStore.setState({ token: "token-a" });
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

describe("useNavigationSync", () => {
  it("shows the loader until the first answer, then applies the service's arrangement", async () => {
    const answer = deferred<unknown>();
    apiRequest.mockReturnValueOnce(answer.promise);
    const { result } = setup("a@example.com");
    expect(result.current.loading).toBe(true);
    answer.resolve(wire(["leads"], ["chat"]));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend", hiddenIds: ["chat"] });
    expect(useNavigationPreferences.getState().order[0]).toBe("leads");
  });

  it("carries this device's arrangement to an empty service once, and shows it as the service's", async () => {
    useNavigationPreferences.getState().applyCachedPreferences({ order: customOrder });
    apiRequest.mockImplementation((_path: string, options?: { method?: string; body?: string }) =>
      Promise.resolve(options?.method === "PUT" ? JSON.parse(options.body ?? "{}") : EMPTY),
    );
    setup("a@example.com");
    await waitFor(() => expect(useNavigationPreferences.getState().source).toBe("backend"));
    expect(putCalls()).toHaveLength(1);
    expect(JSON.parse(putCalls()[0][1].body).order.slice(0, 2)).toEqual(customOrder);
    expect(useNavigationPreferences.getState().order.slice(0, 2)).toEqual(customOrder);
    expect(JSON.parse(localStorage.getItem(NAVIGATION_CACHE_KEY) ?? "{}").order.slice(0, 2)).toEqual(customOrder);
  });

  it("keeps the device arrangement after a failed migration and does not send it again", async () => {
    useNavigationPreferences.getState().applyCachedPreferences({ order: customOrder });
    apiRequest.mockImplementation((_path: string, options?: { method?: string }) =>
      options?.method === "PUT" ? Promise.reject(new Error("offline")) : Promise.resolve(EMPTY),
    );
    const { client } = setup("a@example.com");
    await waitFor(() =>
      expect(console.warn).toHaveBeenCalledWith("VELMORA navigation preferences migration failed; using local cache fallback", {
        source: "cache",
        error: "offline",
      }),
    );
    await act(() => client.refetchQueries({ queryKey: ["navigation-preferences"] }));
    expect(putCalls()).toHaveLength(1);
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "cache" });
    expect(useNavigationPreferences.getState().order.slice(0, 2)).toEqual(customOrder);
  });

  it("never saves one account's arrangement into the next account signing in on the page", async () => {
    apiRequest.mockResolvedValue(wire(customOrder, ["leads"]));
    const first = setup("a@example.com");
    await waitFor(() => expect(useNavigationPreferences.getState().hiddenIds).toEqual(["leads"]));
    first.unmount();

    // Account B has nothing stored on the service.
    apiRequest.mockReset();
    apiRequest.mockResolvedValue(EMPTY);
    useAuthStore.setState({ token: "token-b" });
    const second = setup("b@example.com");
    await waitFor(() => expect(second.result.current.loading).toBe(false));
    await waitFor(() => expect(useNavigationPreferences.getState().source).toBe("backend"));
    expect(putCalls()).toHaveLength(0);
    expect(useNavigationPreferences.getState()).toMatchObject({ hiddenIds: [], owner: "b@example.com" });
    expect(useNavigationPreferences.getState().order.slice(0, 2)).toEqual(["home", "command-center"]);
  });

  it("does not let a read that overlapped a save roll the newer arrangement back", async () => {
    apiRequest.mockResolvedValueOnce(wire([], []));
    const { client } = setup("a@example.com");
    await waitFor(() => expect(useNavigationPreferences.getState().source).toBe("backend"));

    const staleRead = deferred<unknown>();
    const put = deferred<unknown>();
    apiRequest.mockImplementation((_path: string, options?: { method?: string }) =>
      options?.method === "PUT" ? put.promise : staleRead.promise,
    );
    const refetch = client.refetchQueries({ queryKey: ["navigation-preferences"] });
    const store = useNavigationPreferences.getState();
    const draft = store.applyDraftPreferences({ order: ["leads"] });
    const saving = saveNavigationPreferences(draft);
    staleRead.resolve(wire(["chat"]));
    await act(() => refetch);
    expect(useNavigationPreferences.getState().order[0]).toBe("leads");
    put.resolve(wire(draft.order));
    useNavigationPreferences.getState().applyBackendPreferences(await saving);
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend" });
    expect(useNavigationPreferences.getState().order[0]).toBe("leads");
  });
});

describe("saveNavigationPreferences", () => {
  it("sends overlapping saves one after another and answers every caller with the newest", async () => {
    const first = deferred<unknown>();
    const second = deferred<unknown>();
    apiRequest.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const older = saveNavigationPreferences({ order: ["chat"] as never, hiddenIds: [] });
    const newer = saveNavigationPreferences({ order: ["leads"] as never, hiddenIds: [] });
    await vi.waitFor(() => expect(apiRequest).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(apiRequest).toHaveBeenCalledTimes(1);
    first.resolve(wire(["chat"]));
    await vi.waitFor(() => expect(apiRequest).toHaveBeenCalledTimes(2));
    expect(JSON.parse(apiRequest.mock.calls[1][1].body).order[0]).toBe("leads");
    second.resolve(wire(["leads"]));
    expect((await older).order[0]).toBe("leads");
    expect((await newer).order[0]).toBe("leads");
  });

  it("answers an older caller with its own result when the newer save fails", async () => {
    apiRequest.mockResolvedValueOnce(wire(["chat"])).mockRejectedValueOnce(new Error("down"));
    const older = saveNavigationPreferences({ order: ["chat"] as never, hiddenIds: [] });
    const newer = saveNavigationPreferences({ order: ["leads"] as never, hiddenIds: [] });
    await expect(newer).rejects.toThrow("down");
    expect((await older).order[0]).toBe("chat");
  });
});
