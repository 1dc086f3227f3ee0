// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { BusinessList } from "@/records/businesses";
import { dashboardTimeZone, dashboardToday } from "./dashboardToday";

const list = (primary: number | null, ...zones: [number, string][]) =>
  ({
    businesses: zones.map(([id, timezone]) => ({ id, timezone })),
    primary_business_id: primary,
    active_business_id: null,
  }) as unknown as BusinessList;

describe("dashboard today", () => {
  it.each([
    ["the primary business", list(2, [1, "America/New_York"], [2, "Pacific/Auckland"]), "Pacific/Auckland"],
    [
      "the first business without a primary one",
      list(null, [1, "America/New_York"], [2, "Pacific/Auckland"]),
      "America/New_York",
    ],
    ["the first business when the primary one is gone", list(7, [1, "Asia/Tokyo"]), "Asia/Tokyo"],
    ["the default zone without businesses", list(null), "America/Denver"],
    ["the default zone for a business without a zone", list(1, [1, ""]), "America/Denver"],
    ["the default zone before the businesses arrive", undefined, "America/Denver"],
  ])("takes the zone of %s", (_case, businesses, zone) => {
    expect(dashboardTimeZone(businesses)).toBe(zone);
  });

  it("turns over at the business zone's midnight, not the device's", () => {
    const auckland = list(1, [1, "Pacific/Auckland"]);
    // Auckland is UTC+13 in December: its midnight is 11:00 UTC the day before.
    expect(dashboardToday(auckland, new Date("2026-12-13T10:59:00Z"))).toBe("2026-12-13");
    expect(dashboardToday(auckland, new Date("2026-12-13T11:00:00Z"))).toBe("2026-12-14");
    expect(dashboardToday(undefined, new Date("2026-12-13T11:00:00Z"))).toBe("2026-12-13");
    expect(dashboardToday(undefined, new Date("2026-12-14T06:59:00Z"))).toBe("2026-12-13");
    expect(dashboardToday(undefined, new Date("2026-12-14T07:00:00Z"))).toBe("2026-12-14");
  });
});
