import { QueryClient } from "@tanstack/react-query";
import {
  businessKeys,
  businessesApi,
  businessesQueryOptions,
  deletedBusinessesQueryOptions,
  invalidateBusinessDependents,
} from "./businesses";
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

describe("after a business write", () => {
  it("invalidates every business-dependent key as a prefix, and nothing else", async () => {
    const client = new QueryClient();
    const dependent = [
      ["businesses"],
      ["personal-workspace", "token-a"],
      ["contacts", 3],
      ["deleted-businesses"],
      ["current-user"],
      ["command-center-items", { view: "today" }],
      ["field-notes", "projects"],
      ["calendar", "2026-12"],
    ];
    const unrelated = [["equipment"], ["timekeeping", "week"], ["app-settings"]];
    for (const key of [...dependent, ...unrelated]) client.setQueryData(key, "cached");
    await invalidateBusinessDependents(client);
    const invalidated = (key: unknown[]) => client.getQueryState(key)?.isInvalidated;
    expect(dependent.filter((key) => !invalidated(key))).toEqual([]);
    expect(unrelated.filter(invalidated)).toEqual([]);
  });
});
