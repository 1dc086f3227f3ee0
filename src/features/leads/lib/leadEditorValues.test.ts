// @vitest-environment node
import type { Lead } from "@/records/leads";
import {
  NEW_LEAD_DEFAULTS,
  defaultBusinessId,
  editorValuesOf,
  hasRequiredNames,
  leadBody,
  type LeadEditorValues,
} from "./leadEditorValues";

const lead = (fields: Partial<Lead> = {}): Lead => ({
  id: 7,
  business_id: 3,
  customer_name: "Rosa Gray",
  project_name: "Deck rebuild",
  phone: null,
  email: "rosa@example.com",
  opportunity_description: null,
  notes: null,
  last_contact_date: "2026-12-01",
  next_follow_up_date: "2026-12-20",
  next_follow_up_time: "09:15:00",
  status: "waiting",
  archived_at: null,
  converted_project_id: null,
  calendar_reminder_minutes: 60,
  calendar_reminder_time: null,
  ...fields,
});

const values = (fields: Partial<LeadEditorValues> = {}): LeadEditorValues => ({
  ...NEW_LEAD_DEFAULTS,
  business_id: 2,
  customer_name: "Quinn",
  project_name: "Attic",
  ...fields,
});

describe("editor values of a lead", () => {
  it("takes the lead's values, empty for null, the follow-up time without seconds", () => {
    expect(editorValuesOf(lead())).toMatchObject({
      phone: "",
      next_follow_up_time: "09:15",
      calendar_reminder_minutes: 60,
      calendar_reminder_time: "08:00",
      status: "waiting",
    });
  });

  it.each([
    [
      "absent",
      (() => {
        const older = lead();
        delete older.calendar_reminder_minutes;
        return older;
      })(),
      15,
    ],
    ["null (off)", lead({ calendar_reminder_minutes: null }), null],
    ["set", lead({ calendar_reminder_minutes: 30 }), 30],
  ])("a reminder %s", (_, record, minutes) => {
    expect(editorValuesOf(record).calendar_reminder_minutes).toBe(minutes);
  });

  it("starts a new lead in the primary business, else the first, else none", () => {
    const business = (id: number) => ({ id }) as never;
    expect(defaultBusinessId({ businesses: [business(2), business(3)], primary_business_id: 3, active_business_id: null })).toBe(
      3,
    );
    expect(
      defaultBusinessId({ businesses: [business(2), business(3)], primary_business_id: null, active_business_id: null }),
    ).toBe(2);
    expect(defaultBusinessId({ businesses: [], primary_business_id: null, active_business_id: null })).toBe(0);
    expect(defaultBusinessId(undefined)).toBe(0);
  });
});

describe("the lead body", () => {
  it("trims texts, empties become null, and carries all thirteen fields", () => {
    const body = leadBody(
      values({ customer_name: "  Quinn  ", project_name: " Attic ", phone: "  ", email: " q@example.com ", notes: "\n" }),
    );
    expect(body).toEqual({
      business_id: 2,
      customer_name: "Quinn",
      project_name: "Attic",
      phone: null,
      email: "q@example.com",
      opportunity_description: null,
      notes: null,
      last_contact_date: null,
      calendar_reminder_minutes: 15,
      calendar_reminder_time: "08:00",
      next_follow_up_date: null,
      next_follow_up_time: null,
      status: "active",
    });
  });

  it.each([
    ["a time without a date is dropped", { next_follow_up_date: "", next_follow_up_time: "09:00" }, null, null],
    ["a date keeps its time", { next_follow_up_date: "2026-12-20", next_follow_up_time: "09:00" }, "2026-12-20", "09:00"],
    ["a date without a time", { next_follow_up_date: "2026-12-20", next_follow_up_time: "" }, "2026-12-20", null],
  ])("%s", (_, fields, date, time) => {
    const body = leadBody(values(fields))!;
    expect([body.next_follow_up_date, body.next_follow_up_time]).toEqual([date, time]);
  });

  it.each([
    ["a blank customer name", { customer_name: "   " }],
    ["a customer name of zero-width characters", { customer_name: "\u200B\u200D" }],
    ["a project name of a right-to-left override", { project_name: "\u202E" }],
    ["a blank project name", { project_name: "" }],
    ["no workspace", { business_id: 0 }],
  ])("is refused with %s", (_, fields) => {
    expect(leadBody(values(fields))).toBeNull();
  });

  it("offers Save only with both names", () => {
    expect(hasRequiredNames(values({ customer_name: " " }))).toBe(false);
    expect(hasRequiredNames(values())).toBe(true);
  });

  it("keeps the reminder off when it was off", () => {
    expect(leadBody(editorValuesOf(lead({ calendar_reminder_minutes: null })))!.calendar_reminder_minutes).toBeNull();
  });
});
