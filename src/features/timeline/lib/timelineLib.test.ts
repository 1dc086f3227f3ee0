// @vitest-environment node
import { describe, expect, it } from "vitest";
import { nextTimelineOffset, timelineQueryString, type TimelineEvent } from "../api/timelineApi";
import { authorOfEvent, businessIdOfEvent, parseNoteObjectId } from "./eventDetails";

const base: TimelineEvent = {
  id: 1,
  object_type: "contact",
  object_id: 12,
  object_title: "Ann",
  event_type: "update",
  category: "status_changes",
  occurred_at: "2026-06-10T10:00:00.000Z",
  summary: "Contact updated",
};

describe("timeline event details", () => {
  it.each([
    [{ object_type: "business", object_id: 4, event_metadata: { business_id: 9 } }, 4],
    [{ event_metadata: { business_id: 7 } }, 7],
    [{ event_metadata: { business_id: "7" } }, null],
    [{ event_metadata: {} }, null],
    [{ event_metadata: null }, null],
    [{}, null],
  ])("the badge of %j is business %j", (fields, expected) => {
    expect(businessIdOfEvent({ ...base, ...fields } as TimelineEvent)).toBe(expected);
  });

  it.each([
    [{ event_type: "note", author_name: "Dana Demo" }, "Dana Demo"],
    [{ event_type: "note", author_name: null }, "VELMORA user"],
    [{ event_type: "note" }, "VELMORA user"],
    [{ event_type: "update", author_name: "Dana Demo" }, "VELMORA"],
  ])("the author of %j is %j", (fields, expected) => {
    expect(authorOfEvent({ ...base, ...fields } as TimelineEvent)).toBe(expected);
  });

  it.each([
    ["12", 12],
    ["  12  ", 12],
    ["0", null],
    ["-3", null],
    ["2.5", null],
    ["", null],
    ["   ", null],
    ["12a", null],
    ["99999999999999999999", null],
  ])("the note object id %j reads %j", (text, expected) => {
    expect(parseNoteObjectId(text)).toBe(expected);
  });
});

describe("timeline requests", () => {
  it.each([
    [{ objectType: "all", objectId: "", category: "all" }, 0, "limit=50&offset=0"],
    [
      { objectType: "project", objectId: " 12 ", category: "notes" },
      50,
      "object_type=project&object_id=12&category=notes&limit=50&offset=50",
    ],
    [{ objectType: "contact", objectId: "   ", category: "tasks" }, 0, "object_type=contact&category=tasks&limit=50&offset=0"],
  ])("asks %j at %j as %j", (filters, offset, expected) => {
    expect(timelineQueryString(filters, offset)).toBe(expected);
  });

  it("starts the next page after the last page's items while it has more", () => {
    const items = Array.from({ length: 50 }, (_, index) => ({ ...base, id: index }));
    expect(nextTimelineOffset({ items, offset: 50, has_more: true, total: 500 })).toBe(100);
    expect(nextTimelineOffset({ items: items.slice(0, 3), offset: 100, has_more: false, total: 103 })).toBeUndefined();
  });
});
