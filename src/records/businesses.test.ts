import { createElement, type ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { businessKeys, businessesApi, businessesQueryOptions, deletedBusinessesQueryOptions } from "./businesses";
import { businessWrites } from "./businessWrites";
import { useResourceWrite, type WriteOptions } from "./resourceWrite";
import { getApiBaseUrl } from "@/lib/api";

const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();

beforeEach(() => {
  fetchMock.mockReset().mockImplementation(async () => new Response('{"ok":1}', { status: 200 }));
  vi.stubGlobal("fetch", fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

const newBusiness = {
  name: "Ridge Electric",
  icon: "RE",
  color: "#123456",
  logo_url: null,
  timezone: "America/Chicago",
  work_days: [1, 2, 3],
  hours_per_workday: 7.5,
};

describe("businessesApi", () => {
  it.each([
    ["getBusinesses", () => businessesApi.getBusinesses(), "GET", "/businesses", undefined],
    ["createBusiness", () => businessesApi.createBusiness(newBusiness), "POST", "/businesses", newBusiness],
    [
      "updateBusiness",
      () => businessesApi.updateBusiness(7, { color: "#000000" }),
      "PATCH",
      "/businesses/7",
      { color: "#000000" },
    ],
    ["deleteBusiness", () => businessesApi.deleteBusiness(7), "DELETE", "/businesses/7", undefined],
    ["activateBusiness", () => businessesApi.activateBusiness(7), "POST", "/businesses/7/activate", undefined],
    ["getDeletedBusinesses", () => businessesApi.getDeletedBusinesses(), "GET", "/businesses/deleted", undefined],
    ["restoreBusiness", () => businessesApi.restoreBusiness(7), "POST", "/businesses/7/restore", undefined],
  ])("%s sends %s %s", async (_name, call, method, path, body) => {
    await call();
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe(`${getApiBaseUrl()}${path}`);
    expect(init.method ?? "GET").toBe(method);
    expect(init.body === undefined ? undefined : JSON.parse(String(init.body))).toEqual(body);
  });

  it("accepts an answer without a body for the writes", async () => {
    fetchMock.mockImplementation(async () => new Response(null, { status: 204 }));
    await expect(businessesApi.deleteBusiness(3)).resolves.toBeUndefined();
  });
});

describe("business queries", () => {
  it.each([
    ["the list", () => businessesQueryOptions(), businessKeys.all, ["businesses"], "/businesses"],
    [
      "the deleted ones",
      () => deletedBusinessesQueryOptions(),
      businessKeys.deleted,
      ["deleted-businesses"],
      "/businesses/deleted",
    ],
  ] as const)("binds %s to its key and fetcher", async (_what, options, key, value, path) => {
    fetchMock.mockImplementation(async () => new Response('{"read":1}', { status: 200 }));
    const client = new QueryClient();
    expect(key).toEqual(value);
    await client.fetchQuery(options() as Parameters<QueryClient["fetchQuery"]>[0]);
    expect(fetchMock.mock.calls[0][0]).toBe(`${getApiBaseUrl()}${path}`);
    expect(client.getQueryData(value)).toEqual({ read: 1 });
  });
});

const DEPENDENT = [
  ["businesses"],
  ["personal-workspace", "token-a"],
  ["contacts", 3],
  ["deleted-businesses"],
  ["current-user"],
  ["command-center-items", { view: "today" }],
  ["field-notes", "projects"],
  ["calendar", "2026-12"],
];
const UNRELATED = [["equipment"], ["timekeeping", "week"], ["app-settings"]];

/** Runs the write once against a cache holding both lists; answers which keys it left invalidated. */
async function invalidatedBy<TInput, TResult>(options: WriteOptions<TInput, TResult>, input: TInput) {
  const client = new QueryClient();
  for (const key of [...DEPENDENT, ...UNRELATED]) client.setQueryData(key, "cached");
  const wrapper = ({ children }: { children: ReactNode }) => createElement(QueryClientProvider, { client }, children);
  const { result } = renderHook(() => useResourceWrite(options), { wrapper });
  await act(() => result.current.run(input));
  return [...DEPENDENT, ...UNRELATED].filter((key) => client.getQueryState(key)?.isInvalidated);
}

describe("after a business write", () => {
  it.each([
    ["a creation", () => invalidatedBy(businessWrites.create, newBusiness)],
    ["an edit", () => invalidatedBy(businessWrites.update, { businessId: 7, changes: { color: "#000000" } })],
    ["an activation", () => invalidatedBy(businessWrites.activate, 7)],
    ["a deletion", () => invalidatedBy(businessWrites.remove, 7)],
  ])("%s invalidates every business-dependent key as a prefix, and nothing else", async (_write, run) => {
    expect(await run()).toEqual(DEPENDENT);
  });

  it("a restore invalidates every read", async () => {
    expect(await invalidatedBy(businessWrites.restore, 7)).toEqual([...DEPENDENT, ...UNRELATED]);
  });

  it("switching class-code tracking invalidates the businesses and the timekeeping reads", async () => {
    expect(await invalidatedBy(businessWrites.setClassCodeTracking, { businessId: 7, enabled: true })).toEqual([
      ["businesses"],
      ["timekeeping", "week"],
    ]);
  });
});
