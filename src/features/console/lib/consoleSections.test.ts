// @vitest-environment node
import { CONSOLE_SECTIONS, sectionForPath } from "./consoleSections";

describe("sectionForPath", () => {
  it.each([
    ["/console", "dashboard"],
    ["/console/", "dashboard"],
    ["/console/announcements", "announcements"],
    ["/console/reviews", "reviews"],
    ["/console/reviews/", "reviews"],
    ["/console/customers", "customers"],
    ["/console/deletion-requests", "deletion-requests"],
    ["/console/improvements", "improvements"],
    ["/console/customers/123", null],
    ["/console/anything", null],
    ["/console/reviews//", null],
    ["/console/Reviews", null],
    ["/app", null],
    ["/", null],
  ])("%s selects %s", (path, key) => {
    expect(sectionForPath(path)).toBe(key);
  });

  it("keeps the navigation order and labels", () => {
    expect(CONSOLE_SECTIONS.map((section) => section.label)).toEqual([
      "Mission Control",
      "Announcements",
      "Reviews",
      "Customers",
      "Deletion Requests",
      "Improvements Inbox",
    ]);
  });
});
