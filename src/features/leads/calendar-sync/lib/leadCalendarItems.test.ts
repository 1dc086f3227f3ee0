// @vitest-environment node
import { syncSignature } from "@/features/calendar/sync/syncSignature";
import { CREW, FAMILY, NOW, appointment, business, lead, openItem } from "../testing/leadCalendarFixtures";
import { calendarSyncResultMessage } from "./calendarSyncResultMessage";
import {
  activitySignature,
  appointmentsToSync,
  countPendingLeadCalendarChanges,
  followUpLeadsToSync,
  followUpSignature,
  needsLeadCalendarWrite,
} from "./leadCalendarItems";
import { parseLeadCalendarSyncState, serializeLeadCalendarSyncState, type LeadCalendarSyncEntry } from "./leadCalendarSyncState";

describe("signatures", () => {
  // Reference values computed apart from this code, over UTF-16 code units.
  it.each([
    ["", "811c9dc5"],
    ["Rosa Gray|2026-12-31|23:30:00|", "f7bef1d0"],
    ["Zoë Šimić|2026-01-05||Ключ", "7af224f1"],
    ["Aiko 藤田|2026-03-01|09:00|", "57a6f0ee"],
    ["Max 😀|2026-06-01|08:15|", "302293fd"],
  ])("signs %j as %s", (text, expected) => {
    expect(syncSignature(text)).toBe(expected);
  });

  it("signs a follow-up over name, date, stored time and notes, and an appointment over its seven fields", () => {
    expect(
      followUpSignature(
        lead(1, { customer_name: "Rosa Gray", next_follow_up_date: "2026-12-31", next_follow_up_time: "23:30:00", notes: null }),
      ),
    ).toBe("f7bef1d0");
    expect(
      followUpSignature(
        lead(1, { customer_name: "Zoë Šimić", next_follow_up_date: "2026-01-05", next_follow_up_time: null, notes: "Ключ" }),
      ),
    ).toBe("7af224f1");
    const visit = appointment(9, 1, { note: null, appointment_date: "2026-12-15", appointment_timezone: "America/New_York" });
    expect(activitySignature(visit, { customer_name: "Rosa Gray" })).toBe("6576c367");
    // Reminder settings are not part of the content.
    expect(followUpSignature(lead(1, { calendar_reminder_minutes: 60 }))).toBe(followUpSignature(lead(1)));
  });
});

describe("wanted items", () => {
  const items = [openItem(1)];
  it.each<[string, Parameters<typeof lead>[1], typeof items, boolean]>([
    ["an open follow-up with its open item", {}, items, true],
    ["another business", { business_id: 3 }, [openItem(1, { business_id: 3 })], false],
    ["archived", { archived_at: "2026-12-01T00:00:00Z" }, items, false],
    ["waiting counts", { status: "waiting" }, items, true],
    ["lost", { status: "lost" }, items, false],
    ["converted", { status: "converted" }, items, false],
    ["no follow-up date", { next_follow_up_date: null }, items, false],
    ["completed item", {}, [openItem(1, { is_completed: true })], false],
    ["item of another source type", {}, [openItem(1, { source_type: "manual" })], false],
    ["item of another business", {}, [openItem(1, { business_id: 3 })], false],
    ["item without a source id", {}, [openItem(1, { source_id: null })], false],
    ["no item at all", {}, [], false],
  ])("follow-up: %s", (_, fields, itemList, wanted) => {
    expect(followUpLeadsToSync([lead(1, fields)], itemList, business()).length).toBe(wanted ? 1 : 0);
  });

  it("pairs each lead with its own item among many, in the order of the lead list", () => {
    const leads = [lead(3), lead(1), lead(4), lead(2), lead(5)];
    const items = [
      openItem(4),
      openItem(2, { is_completed: true }),
      openItem(3, { business_id: 3 }),
      openItem(5, { source_type: "manual" }),
      openItem(1),
      openItem(2, { source_id: 7 }),
    ];
    expect(followUpLeadsToSync(leads, items, business()).map((wanted) => wanted.id)).toEqual([1, 4]);
  });

  it.each<[string, Parameters<typeof appointment>[2], Parameters<typeof lead>[1], boolean]>([
    ["a scheduled appointment ahead", {}, {}, true],
    ["on today's date in the business zone", { appointment_date: "2026-12-14" }, {}, true],
    ["yesterday", { appointment_date: "2026-12-13" }, {}, false],
    ["a lost lead still counts", {}, { status: "lost" }, true],
    ["an archived lead", {}, { archived_at: "2026-12-01T00:00:00Z" }, false],
    ["a lead of another business", {}, { business_id: 3 }, false],
    ["a system entry", { is_system: true }, {}, false],
    ["a type that cannot be scheduled", { activity_type: "phone_call" }, {}, false],
    ["no calendar item", { calendar_event_id: null }, {}, false],
    ["its calendar item completed", { calendar_event_is_completed: true }, {}, false],
    ["no status", { appointment_status: null }, {}, true],
    ["cancelled", { appointment_status: "cancelled" }, {}, false],
    ["completed", { appointment_status: "completed" }, {}, false],
    ["no date", { appointment_date: null }, {}, false],
  ])("appointment: %s", (_, fields, leadFields, wanted) => {
    expect(appointmentsToSync([appointment(7, 1, fields)], [lead(1, leadFields)], business(), NOW).length).toBe(wanted ? 1 : 0);
  });

  it("takes today in the business zone, not the device's", () => {
    // 2026-12-15 03:00 UTC is still the 14th in Denver and already the 15th in Auckland.
    const late = new Date("2026-12-15T03:00:00Z");
    const visit = [appointment(7, 1, { appointment_date: "2026-12-14" })];
    expect(appointmentsToSync(visit, [lead(1)], business(), late)).toHaveLength(1);
    expect(appointmentsToSync(visit, [lead(1)], business({ timezone: "Pacific/Auckland" }), late)).toHaveLength(0);
  });
});

describe("pending changes", () => {
  const entry = (fields: Partial<LeadCalendarSyncEntry>): LeadCalendarSyncEntry => ({
    kind: "follow_up",
    leadId: 1,
    date: "2026-12-20",
    time: "09:30",
    title: "Lead Follow-Up: Lead 1",
    notes: "",
    externalEventId: "evt-1",
    calendarId: CREW,
    signature: followUpSignature(lead(1)),
    error: null,
    ...fields,
  });

  it.each<[string, LeadCalendarSyncEntry | undefined, string | null, boolean]>([
    ["an entry in order", entry({}), CREW, false],
    ["no destination", entry({}), null, true],
    ["no entry", undefined, CREW, true],
    ["no external event", entry({ externalEventId: "" }), CREW, true],
    ["another calendar", entry({ calendarId: FAMILY }), CREW, true],
    ["changed content", entry({ signature: "00000000" }), CREW, true],
    ["a past failure", entry({ error: "Provider is busy." }), CREW, true],
  ])("%s", (_, stored, destination, needed) => {
    expect(needsLeadCalendarWrite(stored, followUpSignature(lead(1)), destination)).toBe(needed);
  });

  it("counts stale keys and the wanted items needing a write; 0 without a business", () => {
    const state = {
      "lead:1": entry({}),
      "lead:2": entry({ leadId: 2, signature: "stale" }),
      "lead:9": entry({ leadId: 9 }),
      "deleted_item:calendar_cleanup:old": entry({ leadId: null }),
    };
    const leads = [lead(1), lead(2), lead(3)];
    const items = [openItem(1), openItem(2), openItem(3)];
    const stored = business({ lead_calendar_sync_state: JSON.stringify(state) });
    // lead:9 and the cleanup entry are stale; lead 2 changed; lead 3 and the appointment have no entry.
    expect(countPendingLeadCalendarChanges(leads, items, [appointment(7, 1)], stored, NOW)).toBe(5);
    expect(
      countPendingLeadCalendarChanges(
        leads,
        items,
        [],
        business({ apple_calendar_id: null, lead_calendar_sync_state: JSON.stringify({ "lead:1": entry({}) }) }),
        NOW,
      ),
    ).toBe(3);
    expect(countPendingLeadCalendarChanges(leads, items, [], null, NOW)).toBe(0);
  });

  it("counts no stored appointment as stale while the appointments are not all known", () => {
    const state = {
      "lead:1": entry({}),
      "lead:9": entry({ leadId: 9 }),
      "activity:7": entry({ leadId: 1, signature: activitySignature(appointment(7, 1), lead(1)) }),
      "activity:8": entry({ leadId: 2 }),
    };
    const stored = business({ lead_calendar_sync_state: JSON.stringify(state) });
    const count = (activities: ReturnType<typeof appointment>[], known: boolean) =>
      countPendingLeadCalendarChanges([lead(1), lead(2)], [openItem(1)], activities, stored, NOW, known);
    // Known: lead:9 and activity:8 are stale. Unknown: activity:8 may belong to a lead not read yet.
    expect(count([appointment(7, 1)], true)).toBe(2);
    expect(count([appointment(7, 1)], false)).toBe(1);
    // An appointment read but not yet written still counts while the rest are unknown.
    expect(count([appointment(7, 1), appointment(6, 2)], false)).toBe(2);
  });
});

describe("the stored map", () => {
  it.each<[unknown, object]>([
    [null, {}],
    ["", {}],
    ["{not json", {}],
    ["[1,2]", {}],
    ["42", {}],
    ["null", {}],
    ['"text"', {}],
    ['{"lead:1":{"externalEventId":"x"}}', { "lead:1": { externalEventId: "x" } }],
  ])("reads %j", (text, expected) => {
    expect(parseLeadCalendarSyncState(text)).toEqual(expected);
  });

  it("writes compact JSON, or null for an empty map", () => {
    expect(serializeLeadCalendarSyncState({})).toBeNull();
    expect(serializeLeadCalendarSyncState({ "lead:1": { title: "Ä 😀" } })).toBe('{"lead:1":{"title":"Ä 😀"}}');
  });
});

describe("calendarSyncResultMessage", () => {
  it.each<[number, string[], string]>([
    [0, [], "Lead calendar is up to date."],
    [1, [], "1 lead calendar change synced."],
    [3, [], "3 lead calendar changes synced."],
    [
      0,
      ["Summit: Use the destination selector beside Sync Lead Calendar to choose a calendar."],
      "0 synced; 1 failed. Summit: Use the destination selector beside Sync Lead Calendar to choose a calendar.",
    ],
    [2, ["A: x.", "B: y."], "2 synced; 2 failed. A: x. B: y."],
  ])("%i successes, %j", (successes, failures, expected) => {
    expect(calendarSyncResultMessage(successes, failures)).toBe(expected);
  });
});
