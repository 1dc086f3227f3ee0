// The calendar of the demo customer over six months back and ahead: timed,
// all-day and multi-day events in the Denver and Phoenix businesses and the
// owner's personal workspace, series (weekly by weekday, monthly by count,
// daily until a date-time), completed and locked events, events exported to
// Google with their provider events, one failed export and one missing. A few
// events of another customer, reminders and equipment reservations, and a
// business without a time zone.
import { recordHistory } from "../../history.mjs";
import { weekdayOf } from "../../shared/dates.mjs";
import { BUSINESSES, newBusiness } from "./businesses.mjs";
import { insertProviderEvent } from "./calendarProviders.mjs";
import { DEMO_OWNER_EMAIL } from "./customers.mjs";

export const CALENDAR_EVENTS = "calendar-events";
export const EQUIPMENT_RESERVATIONS = "equipment-reservations";
export const CALENDAR_REMINDERS = "calendar-reminders";
/** The seeded reminders' ids (the service names reminders by UUID). */
export const SEEDED_REMINDERS = Object.freeze({
  ownerEvent: "5d0f6a2e-8c41-4b7a-9e35-1f2a3b4c5d01",
  ownerDay: "5d0f6a2e-8c41-4b7a-9e35-1f2a3b4c5d02",
  adminEvent: "5d0f6a2e-8c41-4b7a-9e35-1f2a3b4c5d03",
});
export const EXPORT_PROVIDERS = ["apple", "google", "microsoft"];
export const EMPTY_ZONE_BUSINESS_NAME = "Prairie Line Fencing";

const DENVER = { business_id: 2, timezone: "America/Denver" };
const PHOENIX = { business_id: 3, timezone: "America/Phoenix" };
const TITLES = [
  "Site walkthrough",
  "Client meeting",
  "Material delivery",
  "Permit review",
  "Crew planning",
  "Estimate visit",
  "Roof inspection",
  "Punch list",
  "Vendor call",
  "Framing check",
];
const PERSONAL_TITLES = ["Dentist", "Kids pickup", "Gym", "Car service", "Family dinner"];

/** An event with the service's defaults for the fields not given. */
export function newCalendarEvent(fields) {
  return {
    category: "business",
    business_id: null,
    project_id: null,
    project_name: null,
    event_type: "general",
    all_day: false,
    start_time: null,
    end_time: null,
    personal_color: null,
    recurrence_rule: null,
    notes: null,
    is_completed: false,
    is_schedule_locked: false,
    version: 1,
    reminder_minutes: 15,
    reminder_time: "08:00",
    exports: [],
    ...fields,
  };
}

const pad = (n) => String(n).padStart(2, "0");

/** The days from today to the next given weekday (0 Sunday) on or after `days` from today. */
function alignTo(context, days, weekday) {
  return days + ((weekday - weekdayOf(context.date(days)) + 7) % 7);
}

/** The demo owner's events over six months back and ahead, one or two a day. */
function dailyEvents(context, ownerId) {
  const events = [];
  for (let index = 0; index < 372; index += 1) {
    const days = -183 + index;
    const place = index % 3 === 0 ? DENVER : index % 3 === 1 ? PHOENIX : null;
    const personal = place === null;
    const kind = index % 5 === 0 ? "all-day" : index % 11 === 0 ? "multi-day" : "timed";
    const hour = 7 + (index % 9);
    const length = kind === "multi-day" ? 1 + (index % 3) : 0;
    events.push(
      newCalendarEvent({
        ...(personal
          ? { category: "personal", timezone: "America/Denver", personal_color: index % 2 ? "#9c27b0" : null }
          : place),
        owner_user_id: ownerId,
        title: personal
          ? PERSONAL_TITLES[index % PERSONAL_TITLES.length]
          : `${TITLES[index % TITLES.length]}${kind === "multi-day" ? " (multi-day)" : ""}`,
        start_date: context.date(days),
        end_date: context.date(days + length),
        all_day: kind !== "timed",
        start_time: kind === "timed" ? `${pad(hour)}:${index % 2 ? "30" : "00"}` : null,
        end_time: kind === "timed" ? `${pad(hour + 1)}:${index % 2 ? "30" : "15"}` : null,
        notes: index % 7 === 0 ? "Bring the signed change order." : null,
        is_completed: days < 0 && index % 4 === 0,
        is_schedule_locked: index % 13 === 0,
        reminder_minutes: index % 6 === 0 ? null : [0, 15, 30, 60, 1440][index % 5],
      }),
    );
  }
  return events;
}

/** The series: weekly by weekday, monthly by count, daily until a date-time, and others. */
function seriesEvents(context, ownerId) {
  const monday = alignTo(context, -170, 1);
  const cureStart = -3;
  // The last cure check is at 23:59:59 Denver time, written as the UTC instant of that moment (an offset of six or seven hours).
  const cureEnd = new Date(`${context.date(cureStart + 10)}T23:59:59Z`);
  cureEnd.setUTCHours(cureEnd.getUTCHours() + 7);
  const until = cureEnd
    .toISOString()
    .replace(/[-:]/g, "")
    .replace(/\.\d{3}/, "");
  return [
    {
      ...DENVER,
      title: "Crew standup",
      start_date: context.date(monday),
      end_date: context.date(monday),
      start_time: "07:00",
      end_time: "07:15",
      recurrence_rule: "FREQ=WEEKLY;BYDAY=MO,WE,FR",
    },
    {
      ...PHOENIX,
      title: "Safety inspection",
      start_date: context.date(-90),
      end_date: context.date(-90),
      start_time: "09:00",
      end_time: "10:00",
      recurrence_rule: "FREQ=MONTHLY;COUNT=6",
    },
    {
      ...DENVER,
      title: "Concrete cure check",
      start_date: context.date(cureStart),
      end_date: context.date(cureStart),
      start_time: "16:00",
      end_time: "16:30",
      recurrence_rule: `FREQ=DAILY;UNTIL=${until}`,
    },
    {
      ...PHOENIX,
      title: "Payroll review",
      start_date: context.date(alignTo(context, -120, 4)),
      end_date: context.date(alignTo(context, -120, 4)),
      all_day: true,
      recurrence_rule: "FREQ=WEEKLY;INTERVAL=2;BYDAY=TH",
    },
    {
      ...DENVER,
      title: "Equipment yard cleanup",
      start_date: context.date(-60),
      end_date: context.date(-59),
      all_day: true,
      recurrence_rule: "FREQ=MONTHLY;INTERVAL=2",
    },
    {
      category: "personal",
      timezone: "America/Denver",
      title: "Morning run",
      start_date: context.date(alignTo(context, -30, 2)),
      end_date: context.date(alignTo(context, -30, 2)),
      start_time: "06:00",
      end_time: "06:45",
      recurrence_rule: `FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=${context.date(60).replace(/-/g, "")}`,
    },
    {
      ...DENVER,
      title: "Company anniversary",
      start_date: context.date(-200),
      end_date: context.date(-200),
      all_day: true,
      recurrence_rule: "FREQ=YEARLY",
    },
  ].map((fields) => newCalendarEvent({ ...fields, owner_user_id: ownerId }));
}

export default {
  name: CALENDAR_EVENTS,
  seed(store, context) {
    const owner = store.findUserByEmail(DEMO_OWNER_EMAIL);
    const table = store.table(CALENDAR_EVENTS);
    const customer = store.customers.get(1);
    const insert = (fields) =>
      table.insert({ customer_id: 1, created_at: context.at(-190), updated_at: context.at(-190), ...fields });
    const events = [...dailyEvents(context, owner.id), ...seriesEvents(context, owner.id)].map(insert);

    // Exports of upcoming business events to the owner's Google calendars, with their provider events.
    const upcoming = events.filter(
      (event) => event.category === "business" && !event.recurrence_rule && event.start_date >= context.date(0),
    );
    upcoming.slice(0, 8).forEach((event, index) => {
      const calendarId = index % 2 ? "crew-schedule@group.calendar.google.test" : "primary";
      const external = insertProviderEvent(store, {
        customer_id: 1,
        user_id: owner.id,
        provider: "google",
        calendar_id: calendarId,
        title: event.title,
        all_day: event.all_day,
        start_date: event.all_day ? event.start_date : `${event.start_date}T${event.start_time}:00[${event.timezone}]`,
        end_date: event.all_day ? event.end_date : `${event.end_date}T${event.end_time}:00[${event.timezone}]`,
        timezone: event.timezone,
      });
      event.exports.push(
        exportRecord("google", calendarId, external.external_id, "exported", event.version, context.at(-2, index)),
      );
    });
    const [failed, missing] = upcoming.slice(8, 10);
    failed.exports.push({
      ...exportRecord("google", "primary", null, "failed", failed.version, null),
      last_error: "Google Calendar did not answer.",
    });
    missing.exports.push(
      exportRecord("google", "primary", "g_removed_outside_velmora", "missing", missing.version, context.at(-5)),
    );

    // Another customer's events, for isolation.
    const harborOwner = store.findUserByEmail("owner@harborline.test");
    for (let index = 0; index < 6; index += 1) {
      table.insert(
        newCalendarEvent({
          customer_id: 2,
          owner_user_id: harborOwner.id,
          business_id: 5,
          timezone: "America/New_York",
          title: `Dock survey ${index + 1}`,
          start_date: context.date(index * 3 - 6),
          end_date: context.date(index * 3 - 6),
          all_day: true,
          created_at: context.at(-30),
          updated_at: context.at(-30),
        }),
      );
    }
    for (const event of events.slice(-7))
      recordHistory(
        { store, customer },
        { eventType: "create", objectType: "calendar_event", record: event, occurredAt: event.created_at },
      );

    // Reminders the notifications open: two of the owner's (an event's, a day's), one of the administrator's.
    // They fired a day ago, so a first poll of the feed does not show them again.
    const reminders = store.table(CALENDAR_REMINDERS);
    const soon = upcoming[0];
    const fired = context.at(-1);
    const admin = store.findUserByEmail("avery.admin@velmora.test");
    reminders.insert({
      customer_id: 1,
      reminder_id: SEEDED_REMINDERS.ownerEvent,
      user_id: owner.id,
      event_id: soon.id,
      date: soon.start_date,
      text: `${soon.title} reminder`,
      remind_at: fired,
    });
    reminders.insert({
      customer_id: 1,
      reminder_id: SEEDED_REMINDERS.ownerDay,
      user_id: owner.id,
      event_id: null,
      date: context.date(1),
      text: "Order shingles for tomorrow",
      remind_at: fired,
    });
    reminders.insert({
      customer_id: 1,
      reminder_id: SEEDED_REMINDERS.adminEvent,
      user_id: admin.id,
      event_id: soon.id,
      date: soon.start_date,
      text: `${soon.title} reminder`,
      remind_at: fired,
    });

    const reservations = store.table(EQUIPMENT_RESERVATIONS);
    reservations.insert({
      customer_id: 1,
      business_id: 2,
      equipment_id: 1,
      project_id: null,
      project_name: null,
      start_date: context.date(2),
      end_date: context.date(4),
      notes: "Skid steer for grading",
    });
    reservations.insert({
      customer_id: 1,
      business_id: 2,
      equipment_id: 1,
      project_id: null,
      project_name: null,
      start_date: context.date(4),
      end_date: context.date(5),
      notes: null,
    });
    reservations.insert({
      customer_id: 1,
      business_id: 3,
      equipment_id: 2,
      project_id: null,
      project_name: null,
      start_date: context.date(-10),
      end_date: context.date(-8),
      notes: "Scissor lift",
    });

    // A business whose time zone was never set: pages fall back to the default zone.
    store.table(BUSINESSES).insert(
      newBusiness({
        customer_id: 3,
        name: EMPTY_ZONE_BUSINESS_NAME,
        icon: "PL",
        color: "#7a5c2e",
        timezone: "",
        created_at: context.at(-20),
      }),
    );
  },
};

function exportRecord(provider, calendarId, externalId, status, version, exportedAt) {
  // Stored as the client names them: provider-encoded calendar and event ids.
  const encode = (object) => `velmora-calendar:v1:${encodeURIComponent(JSON.stringify(object))}`;
  return {
    provider,
    destination_calendar_id: encode({ provider, id: calendarId }),
    external_event_id: externalId === null ? null : encode({ provider, id: externalId, calendarId }),
    export_status: status,
    exported_event_version: version,
    exported_at: exportedAt,
    last_error: null,
  };
}
