// @vitest-environment node
import type { Lead, LeadActivity } from "@/records/leads";
import {
  CUSTOM_OUTCOME,
  activityTimeZone,
  editActivityBody,
  editActivityProblem,
  initialEditActivityValues,
  initialLogActivityValues,
  logActivityBody,
  logActivityProblem,
  type LogActivityValues,
} from "./activityForms";

const lead = (fields: Partial<Lead> = {}) => ({ id: 7, status: "active", next_follow_up_time: "14:45:00", ...fields }) as Lead;
const NOW = new Date(2026, 11, 31, 10, 0);
const values = (fields: Partial<LogActivityValues> = {}): LogActivityValues => ({
  ...initialLogActivityValues(lead()),
  ...fields,
});

describe("the log-activity checks", () => {
  it.each([
    [
      "a custom follow-up without a date",
      { updateFollowUp: true, followUpChoice: "custom" as const },
      "Choose a custom follow-up date.",
    ],
    ["a schedule without a date", { schedule: true }, "Choose an appointment date."],
    [
      "one time only",
      { schedule: true, appointmentDate: "2027-01-04", startTime: "10:00" },
      "Choose both an appointment start and end time, or leave both blank for an all-day activity.",
    ],
    [
      "an end equal to the start",
      { schedule: true, appointmentDate: "2027-01-04", startTime: "10:00", endTime: "10:00" },
      "Appointment end time must be after its start time.",
    ],
    [
      "an end before the start",
      { schedule: true, appointmentDate: "2027-01-04", startTime: "10:00", endTime: "09:59" },
      "Appointment end time must be after its start time.",
    ],
    ["an all-day appointment", { schedule: true, appointmentDate: "2027-01-04" }, null],
    ["a custom follow-up not asked for", { followUpChoice: "custom" as const }, null],
  ])("%s", (_, fields, message) => {
    expect(logActivityProblem(values(fields))).toBe(message);
  });
});

describe("the log-activity body", () => {
  it("sends today's local date, trimmed texts and no follow-up fields unless asked", () => {
    const body = logActivityBody(lead(), values({ note: "  called  ", outcome: "Left voicemail" }), "America/Phoenix", NOW);
    expect(body).toEqual({
      activity_type: "phone_call",
      outcome: "Left voicemail",
      note: "called",
      activity_date: "2026-12-31",
      status: null,
      add_to_calendar: false,
      appointment_date: null,
      appointment_start_time: null,
      appointment_end_time: null,
      appointment_timezone: "America/Phoenix",
    });
    expect("next_follow_up_date" in body).toBe(false);
  });

  it.each([
    ["a quick choice with the lead's time", { updateFollowUp: true, followUpChoice: "tomorrow" as const }, "2027-01-01", "14:45"],
    ["no choice clears the follow-up", { updateFollowUp: true }, null, null],
    [
      "a custom date without a time",
      { updateFollowUp: true, followUpChoice: "custom" as const, customFollowUpDate: "2027-02-01", followUpTime: "" },
      "2027-02-01",
      null,
    ],
  ])("%s", (_, fields, date, time) => {
    const body = logActivityBody(lead(), values(fields), "UTC", NOW);
    expect([body.next_follow_up_date, body.next_follow_up_time]).toEqual([date, time]);
  });

  it("sends a custom outcome trimmed, and a blank one as null", () => {
    expect(
      logActivityBody(lead(), values({ outcome: CUSTOM_OUTCOME, customOutcome: " Wants a call in May " }), "UTC", NOW).outcome,
    ).toBe("Wants a call in May");
    expect(logActivityBody(lead(), values({ outcome: CUSTOM_OUTCOME, customOutcome: "  " }), "UTC", NOW).outcome).toBeNull();
  });

  it("sends an all-day appointment with empty times", () => {
    const body = logActivityBody(
      lead(),
      values({ activityType: "meeting", schedule: true, appointmentDate: "2027-01-04" }),
      "UTC",
      NOW,
    );
    expect([body.add_to_calendar, body.appointment_date, body.appointment_start_time, body.appointment_end_time]).toEqual([
      true,
      "2027-01-04",
      "",
      "",
    ]);
  });

  it("never reschedules a converted lead", () => {
    const body = logActivityBody(
      lead({ status: "converted" }),
      values({ status: "lost", updateFollowUp: true, followUpChoice: "tomorrow" }),
      "UTC",
      NOW,
    );
    expect(body.status).toBeNull();
    expect("next_follow_up_date" in body || "next_follow_up_time" in body).toBe(false);
  });

  it("takes the lead's business zone, else the primary one, else UTC", () => {
    expect(activityTimeZone("America/Phoenix", "America/Denver")).toBe("America/Phoenix");
    expect(activityTimeZone("", "America/Denver")).toBe("America/Denver");
    expect(activityTimeZone(undefined, null)).toBe("UTC");
  });
});

describe("the edit-activity dialog", () => {
  const activity = (fields: Partial<LeadActivity> = {}) =>
    ({
      id: 4,
      activity_type: "meeting",
      note: null,
      appointment_status: "scheduled",
      appointment_date: "2027-01-04",
      appointment_start_time: "10:00:00",
      appointment_end_time: "11:00:00",
      appointment_timezone: null,
      ...fields,
    }) as LeadActivity;

  it("starts from the activity, times without seconds, status scheduled when none", () => {
    expect(initialEditActivityValues(activity({ appointment_status: null }))).toEqual({
      activityType: "meeting",
      status: "scheduled",
      appointmentDate: "2027-01-04",
      startTime: "10:00",
      endTime: "11:00",
      note: "",
    });
  });

  it.each([
    ["scheduled without a date", { status: "scheduled" as const, appointmentDate: "" }, "Choose a scheduled date."],
    ["completed without a date", { status: "completed" as const, appointmentDate: "" }, null],
    ["one time only", { endTime: "" }, "Choose both a start and end time, or leave both blank for an all-day activity."],
    ["end equal to start", { endTime: "10:00" }, "Scheduled end time must be after its start time."],
  ])("%s", (_, fields, message) => {
    expect(editActivityProblem({ ...initialEditActivityValues(activity()), ...fields })).toBe(message);
  });

  it("sends the full form in the activity's own zone, UTC when it has none, blanks as null", () => {
    const values = { ...initialEditActivityValues(activity()), startTime: "", endTime: "", note: "  " };
    expect(editActivityBody(activity(), values)).toEqual({
      activity_type: "meeting",
      note: null,
      appointment_date: "2027-01-04",
      appointment_start_time: null,
      appointment_end_time: null,
      appointment_timezone: "UTC",
      appointment_status: "scheduled",
    });
    expect(editActivityBody(activity({ appointment_timezone: "America/New_York" }), values)).toMatchObject({
      appointment_timezone: "America/New_York",
    });
  });
});
