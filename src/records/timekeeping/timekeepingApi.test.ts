import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import {
  clockPunch,
  correctTimeEntry,
  deleteClassCode,
  getBusinessTimeEntries,
  getClassCodes,
  getCurrentShift,
  getMyTimeEntries,
  getTimekeepingProjects,
  saveClassCode,
  searchJobSiteAddress,
  setJobSite,
} from "./timekeepingApi";

let sent: Array<{ method: string; path: string; keys: string[] | null; body: unknown }>;

beforeEach(() => {
  sent = [];
  useAuthStore.setState({ token: "token-tk" });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const url = new URL(input);
      const body = init.body ? JSON.parse(String(init.body)) : null;
      sent.push({
        method: init.method ?? "GET",
        path: `${url.pathname.replace(/^\/api\/v1/, "")}${url.search}`,
        keys: body ? Object.keys(body) : null,
        body,
      });
      return json(200, []);
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

const located = { location: { latitude: 39.7, longitude: -105, accuracy_meters: 12 } };
const refused = { location: null, location_error: "denied" as const };

describe("timekeepingApi requests", () => {
  it.each([
    ["class codes", () => getClassCodes(2), "GET", "/timekeeping/class-codes?business_id=2&include_inactive=false", null],
    [
      "class codes with inactive",
      () => getClassCodes(2, true),
      "GET",
      "/timekeeping/class-codes?business_id=2&include_inactive=true",
      null,
    ],
    [
      "new class code",
      () => saveClassCode(2, { code: " 5551 ", description: " Roofing " }),
      "POST",
      "/timekeeping/class-codes?business_id=2",
      ["code", "description"],
    ],
    [
      "changed class code",
      () => saveClassCode(2, { code: "5551", description: "Roofing" }, 7),
      "PUT",
      "/timekeeping/class-codes/7",
      ["code", "description"],
    ],
    ["class code deletion", () => deleteClassCode(7), "DELETE", "/timekeeping/class-codes/7", null],
    ["projects", () => getTimekeepingProjects(), "GET", "/timekeeping/projects?include_ineligible=false", null],
    ["all projects", () => getTimekeepingProjects(true), "GET", "/timekeeping/projects?include_ineligible=true", null],
    ["open shift", () => getCurrentShift(), "GET", "/timekeeping/current", null],
    ["own entries", () => getMyTimeEntries(), "GET", "/timekeeping/mine?offset=0", null],
    ["business entries", () => getBusinessTimeEntries(3, 200), "GET", "/timekeeping/timesheets?business_id=3&offset=200", null],
    [
      "clock-in with a position and a code",
      () => clockPunch(true, 9, located, "Gate 4", 5),
      "POST",
      "/timekeeping/clock-in",
      ["project_id", "location", "notes", "class_code_id"],
    ],
    [
      "clock-in refused a position",
      () => clockPunch(true, 9, refused, ""),
      "POST",
      "/timekeeping/clock-in",
      ["project_id", "location", "location_error", "notes"],
    ],
    [
      "clock-out never names a code",
      () => clockPunch(false, 9, refused, "", 5),
      "POST",
      "/timekeeping/clock-out",
      ["project_id", "location", "location_error", "notes"],
    ],
    [
      "correction",
      () => correctTimeEntry(4, { version: 2, clock_in_at: "a", clock_out_at: null, notes: null, reason: "r" }),
      "POST",
      "/timekeeping/entries/4/corrections",
      ["version", "clock_in_at", "clock_out_at", "notes", "reason"],
    ],
    ["address search", () => searchJobSiteAddress(9, "1 Main St"), "POST", "/timekeeping/projects/9/address-search", ["address"]],
    [
      "job site",
      () => setJobSite(9, { clear_location: false, radius_meters: 91.44, address_token: "t" }),
      "PUT",
      "/timekeeping/projects/9/job-site",
      ["address_token", "radius_meters", "clear_location"],
    ],
  ])("%s", async (_name, call, method, path, keys) => {
    await call();
    expect(sent).toEqual([expect.objectContaining({ method, path, keys })]);
  });

  it("sends empty notes as null, trims class codes and keeps the position as captured", async () => {
    await clockPunch(true, 9, located, "   ", null);
    await saveClassCode(2, { code: " 5551 ", description: " Roofing " });
    expect(sent[0].body).toEqual({ project_id: 9, location: located.location, notes: null });
    expect(sent[1].body).toEqual({ code: "5551", description: "Roofing" });
  });
});
