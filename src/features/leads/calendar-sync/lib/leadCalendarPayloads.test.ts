// @vitest-environment node
import { CREW, appointment, lead } from "../testing/leadCalendarFixtures";
import { activityEventPayload, followUpEventPayload } from "./leadCalendarPayloads";

const DEVICE_ZONES = ["UTC", "America/Denver", "Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/London"];
const originalTz = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalTz;
});

describe("follow-up payloads", () => {
  it.each<[string, string | null, string, string]>([
    ["2026-06-10", "09:30:00", "2026-06-10T09:30:00", "2026-06-10T10:30:00"],
    ["2026-06-10", "23:30", "2026-06-10T23:30:00", "2026-06-11T00:30:00"],
    ["2026-01-31", "23:45:00", "2026-01-31T23:45:00", "2026-02-01T00:45:00"],
    ["2028-02-28", "23:10", "2028-02-28T23:10:00", "2028-02-29T00:10:00"],
    ["2026-12-31", "23:30", "2026-12-31T23:30:00", "2027-01-01T00:30:00"],
    // The spring-forward night in Denver: wall-clock arithmetic, no daylight-saving step.
    ["2026-03-08", "01:30", "2026-03-08T01:30:00", "2026-03-08T02:30:00"],
  ])("%s at %s ends an hour later on the wall clock, whatever the device's zone", (date, time, start, end) => {
    for (const zone of DEVICE_ZONES) {
      process.env.TZ = zone;
      const payload = followUpEventPayload(
        lead(1, { next_follow_up_date: date, next_follow_up_time: time }),
        CREW,
        null,
        "America/Chicago",
      );
      expect(payload, zone).toMatchObject({
        allDay: false,
        startDate: `${start}[America/Chicago]`,
        endDate: `${end}[America/Chicago]`,
        timezone: "America/Chicago",
      });
    }
  });

  it("writes a follow-up without a time as an all-day event and carries title, notes and ids", () => {
    expect(
      followUpEventPayload(
        lead(4, { customer_name: "Rosa Gray", next_follow_up_time: null, notes: "Gate 12" }),
        CREW,
        "evt-9",
        "America/Denver",
      ),
    ).toEqual({
      calendarId: CREW,
      externalEventId: "evt-9",
      title: "Lead Follow-Up: Rosa Gray",
      notes: "Gate 12",
      allDay: true,
      startDate: "2026-12-20",
      endDate: "2026-12-20",
      timezone: "America/Denver",
      recurrenceRule: null,
    });
  });

  it.each([
    [null, "America/Denver"],
    ["", "America/Denver"],
    ["Mars/Olympus", "America/Denver"],
    ["Europe/Berlin", "Europe/Berlin"],
  ])("takes the business zone %j as %s", (zone, expected) => {
    expect(followUpEventPayload(lead(1), CREW, null, zone).timezone).toBe(expected);
  });
});

describe("appointment payloads", () => {
  it.each<[string, Parameters<typeof appointment>[2], string | null, object]>([
    [
      "its own zone",
      { appointment_timezone: "America/New_York" },
      "America/Denver",
      {
        timezone: "America/New_York",
        startDate: "2026-12-16T09:00:00[America/New_York]",
        endDate: "2026-12-16T10:30:00[America/New_York]",
      },
    ],
    [
      "the business zone when it has none",
      { appointment_timezone: null },
      "America/Phoenix",
      { timezone: "America/Phoenix", startDate: "2026-12-16T09:00:00[America/Phoenix]" },
    ],
    [
      "the business zone when its own is unknown",
      { appointment_timezone: "Nowhere/Else" },
      "America/Phoenix",
      { timezone: "America/Phoenix" },
    ],
    ["the default zone when neither is usable", { appointment_timezone: "" }, "Bad/Zone", { timezone: "America/Denver" }],
    [
      "all day with only a start time",
      { appointment_start_time: "09:00", appointment_end_time: null },
      "America/Denver",
      { allDay: true, startDate: "2026-12-16", endDate: "2026-12-16" },
    ],
    ["all day without times", { appointment_start_time: null, appointment_end_time: null }, "America/Denver", { allDay: true }],
  ])("uses %s", (_, fields, businessZone, expected) => {
    expect(
      activityEventPayload(appointment(7, 1, fields), { customer_name: "Rosa Gray" }, CREW, null, businessZone),
    ).toMatchObject(expected);
  });

  it("titles the event with the activity's label and keeps the note", () => {
    const payload = activityEventPayload(
      appointment(7, 1, { activity_type: "open_house", note: null }),
      { customer_name: "Rosa Gray" },
      CREW,
      "evt-3",
      "America/Denver",
    );
    expect(payload).toMatchObject({ title: "Open House: Rosa Gray", notes: "", externalEventId: "evt-3", recurrenceRule: null });
  });
});
