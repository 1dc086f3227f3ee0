// The fake Google and Microsoft calendars behind the service, one pair per
// user: Google connected with three calendars of two accounts, Microsoft
// configured but not connected — except the demo owner's, connected with the
// calendar Canyon Remodeling synchronises to, so a switch of provider can be
// tried. Each provider keeps its own events (some made outside VELMORA) and a
// change log whose last id is the provider's cursor.
import { randomUUID } from "node:crypto";
import { DEMO_OWNER_EMAIL } from "./customers.mjs";

export const PROVIDER_STATES = "calendar-providers";
export const PROVIDER_EVENTS = "calendar-provider-events";
export const PROVIDER_CHANGES = "calendar-provider-changes";
export const PROVIDERS = ["google", "microsoft"];

/** The businesses (by id) whose calendar is in their owner's Microsoft account, with that calendar. */
export const MICROSOFT_DESTINATIONS = {
  3: { id: "AAMkCanyonJobs", title: "Canyon Jobs", owner: DEMO_OWNER_EMAIL },
};

function localPart(email) {
  return String(email).split("@")[0] || "user";
}

function initialState(user) {
  const kept = Object.values(MICROSOFT_DESTINATIONS).filter((destination) => destination.owner === user.email);
  return {
    google: {
      configured: true,
      connected: true,
      calendars: [
        { id: "primary", title: user.full_name || "Primary", source_title: "Google", color: "#4285f4", account_name: user.email },
        {
          id: "crew-schedule@group.calendar.google.test",
          title: "Crew Schedule",
          source_title: "Google",
          color: "#0b8043",
          account_name: user.email,
        },
        {
          id: "family@group.calendar.google.test",
          title: "Family",
          source_title: "Google",
          color: "#8e24aa",
          account_name: `${localPart(user.email)}.home@gmail.test`,
        },
      ],
    },
    microsoft: {
      configured: true,
      connected: kept.length > 0,
      calendars: [
        { id: "AAMkCalendar", title: "Calendar", source_title: "Outlook", color: "#0078d4", account_name: user.email },
        ...kept.map(({ id, title }) => ({ id, title, source_title: "Outlook", color: "#b5652b", account_name: user.email })),
      ],
    },
  };
}

/** The user's provider state, made on first use. */
export function providerState(store, user) {
  const states = store.collection(PROVIDER_STATES);
  if (!states.has(user.id)) states.set(user.id, initialState(user));
  return states.get(user.id);
}

export function newExternalId(provider) {
  return provider === "google" ? `g_${randomUUID().replace(/-/g, "")}` : `AAMkAD${randomUUID().replace(/-/g, "")}`;
}

/** Notes a change in the provider's log; its id is the new cursor. */
export function recordProviderChange(store, event, kind) {
  return store.table(PROVIDER_CHANGES).insert({
    customer_id: event.customer_id,
    user_id: event.user_id,
    provider: event.provider,
    kind,
    external_id: event.external_id,
    at: store.now().toISOString(),
  });
}

/** Adds an event to a provider's calendar, as the provider would store it. */
export function insertProviderEvent(store, fields) {
  const event = store.table(PROVIDER_EVENTS).insert({
    external_id: newExternalId(fields.provider),
    made_by_velmora: true,
    notes: null,
    recurrence_rule: null,
    deleted_at: null,
    updated_at: store.now().toISOString(),
    ...fields,
  });
  recordProviderChange(store, event, "created");
  return event;
}

export default {
  name: PROVIDER_EVENTS,
  seed(store, context) {
    // Events each user's Google calendar holds that VELMORA did not make.
    for (const user of store.users.values()) {
      if (user.customer_id == null) continue;
      providerState(store, user);
      [
        ["Dentist", 3, "primary"],
        ["School play", 9, "family@group.calendar.google.test"],
        ["Supplier call", -4, "crew-schedule@group.calendar.google.test"],
      ].forEach(([title, days, calendarId]) =>
        insertProviderEvent(store, {
          customer_id: user.customer_id,
          user_id: user.id,
          provider: "google",
          calendar_id: calendarId,
          made_by_velmora: false,
          title,
          all_day: true,
          start_date: context.date(days),
          end_date: context.date(days),
          timezone: "America/Denver",
        }),
      );
    }
  },
};
