// @vitest-environment node
import { describe, expect, it } from "vitest";
import { announcementLinks, announcementStatusWord, nextOffset, previousOffset } from "./announcementView";

describe("announcement view rules", () => {
  it.each([
    [null, null, " · Unread"],
    ["2026-12-01T10:00:00Z", null, " · Read"],
    [null, "2026-12-01T10:00:00Z", " · Dismissed"],
    ["2026-12-01T10:00:00Z", "2026-12-02T10:00:00Z", " · Dismissed"],
  ])("read %s, dismissed %s reads %j", (read_at, dismissed_at, word) => {
    expect(announcementStatusWord({ read_at, dismissed_at })).toBe(word);
  });

  it.each([
    ["Leave a review at /app/settings#leave-a-review today.", ["Leave a Review in Settings"]],
    ["/app/settings#leave-a-review", ["Leave a Review in Settings"]],
    ["Open /app/settings#leave-a-review and again /app/settings#leave-a-review", ["Leave a Review in Settings"]],
    ["Open /app/settings to change it.", []],
    ["Visit https://example.com/app/settings#leave-a-reviews-elsewhere", ["Leave a Review in Settings"]],
    ["Visit https://example.com or /app/projects", []],
    ["/APP/SETTINGS#LEAVE-A-REVIEW", []],
    ["", []],
  ])("links in %j", (body, labels) => {
    expect(announcementLinks(body).map((link) => link.label)).toEqual(labels);
  });

  it.each([
    [0, null],
    [100, 0],
    [250, 150],
    [50, 0],
  ])("previous of offset %i is %j", (offset, previous) => {
    expect(previousOffset(offset)).toBe(previous);
  });

  it.each([
    [0, 100, 100],
    [100, 100, 200],
    [0, 99, null],
    [100, 0, null],
  ])("next of offset %i with a page of %i is %j", (offset, length, next) => {
    expect(nextOffset(offset, length)).toBe(next);
  });
});
