// @vitest-environment node
import type { Business } from "@/records/businesses";
import { makeEvent } from "../testing/calendarFixtures";
import {
  changeDraftStartDate,
  chooseDraftBusiness,
  defaultEventDraft,
  eventDraftBody,
  switchDraftCategory,
  validateEventDraft,
  type CalendarEventDraft,
} from "./eventDraft";
import { defaultRecurrenceForm } from "./recurrence";

const business = (id: number, timezone: string, color = "#2f6f9f") =>
  ({ id, name: `Business ${id}`, color, timezone }) as Business;
const BUSINESSES = [business(10, "America/Denver"), business(20, "America/New_York"), business(30, "")];
const PERSONAL = "#112233";

function draft(overrides: Partial<CalendarEventDraft> = {}): CalendarEventDraft {
  return {
    ...defaultEventDraft({ date: "2026-03-10", businesses: BUSINESSES, defaultBusinessId: 10, personalColor: PERSONAL }),
    title: "Walkthrough",
    ...overrides,
  };
}

describe("event draft defaults", () => {
  it("opens a new event all day on the panel's day with the default business, its zone and a 15-minute reminder", () => {
    expect(
      defaultEventDraft({ date: "2026-03-10", businesses: BUSINESSES, defaultBusinessId: 20, personalColor: PERSONAL }),
    ).toEqual({
      title: "",
      notes: "",
      category: "business",
      business_id: "20",
      start_date: "2026-03-10",
      end_date: "2026-03-10",
      all_day: true,
      start_time: "09:00",
      end_time: "10:00",
      timezone: "America/New_York",
      personal_color: PERSONAL,
      recurrence: defaultRecurrenceForm("2026-03-10"),
      reminder_minutes: 15,
      reminder_time: "08:00",
    });
  });

  it.each([
    [
      "a timed business event",
      makeEvent({
        all_day: false,
        start_time: "22:00:00",
        end_time: "23:30:00",
        notes: null,
        reminder_minutes: null,
        reminder_time: "07:15",
      }),
      { start_time: "22:00", end_time: "23:30", notes: "", reminder_minutes: null, reminder_time: "07:15", business_id: "10" },
    ],
    [
      "an event without reminder fields",
      makeEvent({ start_time: null, end_time: null }),
      { start_time: "09:00", end_time: "10:00", reminder_minutes: 15, reminder_time: "08:00" },
    ],
    ["a business event without a business", makeEvent({ business_id: null }), { business_id: "10" }],
    [
      "a personal event without a colour",
      makeEvent({ category: "personal", business_id: null, personal_color: null }),
      { business_id: "", personal_color: PERSONAL },
    ],
    [
      "a weekly series",
      makeEvent({ recurrence_rule: "FREQ=WEEKLY;BYDAY=TU,TH", start_date: "2026-03-10" }),
      { recurrence: { ...defaultRecurrenceForm("2026-03-10"), repeat: "weekly", weekdays: ["TU", "TH"] } },
    ],
  ])("fills the form from %s", (_name, event, expected) => {
    expect(
      defaultEventDraft({ date: "2026-01-01", event, businesses: BUSINESSES, defaultBusinessId: 10, personalColor: PERSONAL }),
    ).toMatchObject(expected);
  });
});

describe("editing rules across fields", () => {
  it("moves the end date with a later start date only, and gives a weekly rule without days the new weekday", () => {
    const weekly = draft({
      end_date: "2026-03-12",
      recurrence: { ...defaultRecurrenceForm("2026-03-10"), repeat: "weekly", weekdays: [] },
    });
    expect(changeDraftStartDate(weekly, "2026-03-14")).toMatchObject({
      end_date: "2026-03-14",
      recurrence: { weekdays: ["SA"] },
    });
    expect(changeDraftStartDate(weekly, "2026-03-01")).toMatchObject({ start_date: "2026-03-01", end_date: "2026-03-12" });
  });

  it("takes a chosen business's zone, or keeps the zone when the business has none", () => {
    expect(chooseDraftBusiness(draft(), "20", BUSINESSES)).toMatchObject({ business_id: "20", timezone: "America/New_York" });
    expect(chooseDraftBusiness(draft({ timezone: "Europe/Oslo" }), "30", BUSINESSES)).toMatchObject({
      business_id: "30",
      timezone: "Europe/Oslo",
    });
  });

  it.each([
    [
      "keeps the zone going personal and gives a colour when none is set",
      draft({ business_id: "20", timezone: "America/New_York", personal_color: "" }),
      "personal",
      10,
      { business_id: "", timezone: "America/New_York", personal_color: "#28534f" },
    ],
    [
      "keeps a chosen business going back to business",
      draft({ category: "personal", business_id: "20", timezone: "UTC" }),
      "business",
      10,
      { business_id: "20", timezone: "America/New_York" },
    ],
    [
      "takes the default business when none is chosen",
      draft({ category: "personal", business_id: "", timezone: "UTC" }),
      "business",
      10,
      { business_id: "10", timezone: "America/Denver" },
    ],
    [
      "takes the first business without a default",
      draft({ category: "personal", business_id: "", timezone: "UTC" }),
      "business",
      null,
      { business_id: "10", timezone: "America/Denver" },
    ],
  ] as const)("category switch %s", (_name, start, category, defaultId, expected) => {
    expect(switchDraftCategory(start, category, BUSINESSES, defaultId)).toMatchObject({ category, ...expected });
  });

  it("switching to business without any business leaves it unchosen and the zone as it was", () => {
    expect(
      switchDraftCategory(draft({ category: "personal", business_id: "", timezone: "UTC" }), "business", [], null),
    ).toMatchObject({ business_id: "", timezone: "UTC" });
  });
});

describe("validation", () => {
  it.each([
    ["a blank title", { title: "   " }, { title: "Title is required." }],
    ["no dates", { start_date: "", end_date: "" }, { start_date: "Date is required.", end_date: "End date is required." }],
    ["an end before the start", { end_date: "2026-03-09" }, { end_date: "End date cannot be before the start date." }],
    [
      "timed without times",
      { all_day: false, start_time: "", end_time: "" },
      { start_time: "Start time is required.", end_time: "End time is required." },
    ],
    [
      "an end time not after the start on one day",
      { all_day: false, start_time: "10:00", end_time: "10:00" },
      { end_time: "End time must be after start time." },
    ],
    ["a business event without a business", { business_id: "" }, { business_id: "Business is required." }],
    [
      "a personal event without a colour",
      { category: "personal" as const, business_id: "", personal_color: "" },
      { personal_color: "Personal color is required." },
    ],
    [
      "a weekly rule without weekdays",
      { recurrence: { ...defaultRecurrenceForm("2026-03-10"), repeat: "weekly" as const, weekdays: [] } },
      { weekdays: "Choose at least one weekday." },
    ],
  ])("reports %s", (_name, overrides, expected) => {
    expect(validateEventDraft(draft(overrides))).toEqual(expected);
  });

  it("accepts an overnight event whose end time is earlier than its start on the next day", () => {
    expect(validateEventDraft(draft({ all_day: false, end_date: "2026-03-11", start_time: "22:00", end_time: "08:00" }))).toEqual(
      {},
    );
  });
});

describe("request body", () => {
  it("trims the title, sends blank notes as null and drops times of an all-day event", () => {
    expect(eventDraftBody(draft({ title: "  Roof check  ", notes: "   ", start_time: "07:00" }))).toEqual({
      reminder_minutes: 15,
      reminder_time: "08:00",
      category: "business",
      business_id: 10,
      project_id: null,
      title: "Roof check",
      event_type: "general",
      start_date: "2026-03-10",
      end_date: "2026-03-10",
      all_day: true,
      start_time: null,
      end_time: null,
      timezone: "America/Denver",
      personal_color: null,
      recurrence_rule: null,
      notes: null,
    });
  });

  it("sends a personal event's colour, its times, no reminder and the rule with the parts the form cannot show", () => {
    const stored = "FREQ=MONTHLY;BYDAY=2TU";
    const form = draft({
      category: "personal",
      business_id: "",
      all_day: false,
      start_time: "09:30",
      end_time: "11:00",
      reminder_minutes: null,
      recurrence: defaultEventDraft({
        date: "2026-03-10",
        event: makeEvent({ recurrence_rule: stored }),
        businesses: [],
        defaultBusinessId: null,
        personalColor: PERSONAL,
      }).recurrence,
    });
    expect(eventDraftBody(form, { rule: stored, startDate: "2026-03-10" })).toMatchObject({
      business_id: null,
      personal_color: PERSONAL,
      start_time: "09:30",
      end_time: "11:00",
      reminder_minutes: null,
      recurrence_rule: "FREQ=MONTHLY;BYDAY=2TU",
    });
  });
});
