// The service's side of the Google and Microsoft calendar connection, against
// the fake providers of the seed. A provider that is not connected answers 409;
// the authorization state is bound to the user it was issued to; updates and
// deletes reach only events made through this user's account, every other id
// answers as missing.
import { randomBytes } from "node:crypto";
import { HttpError } from "../../http.mjs";
import {
  PROVIDERS,
  PROVIDER_CHANGES,
  PROVIDER_EVENTS,
  insertProviderEvent,
  providerState,
  recordProviderChange,
} from "../../store/seed/calendarProviders.mjs";
import { t } from "../../validation.mjs";
import { CALENDAR_AREA } from "./events.mjs";

const OAUTH_STATES = "calendar-oauth-states";
const PROVIDER_NAMES = { google: "Google Calendar", microsoft: "Microsoft Calendar" };
const AUTHORIZATION_HOSTS = {
  google: "accounts.google-calendar.velmora-provider.test",
  microsoft: "login.microsoft-calendar.velmora-provider.test",
};
const STATE_REFUSED = "The calendar connection could not be verified. Start the connection again.";
const ZONED = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\[[A-Za-z0-9_+\-/]+\]$/;
const DATE = /^\d{4}-\d{2}-\d{2}$/;

const EVENT_REQUEST = {
  calendar_id: t.string({ nullable: true, max: 1000, default: null }),
  external_event_id: t.string({ nullable: true, max: 1000, default: null }),
  title: t.string({ required: true, max: 1000 }),
  notes: t.string({ nullable: true, max: 8000, default: null }),
  all_day: t.boolean({ required: true }),
  start_date: t.string({ required: true, max: 100 }),
  end_date: t.string({ required: true, max: 100 }),
  timezone: t.timezone({ required: true }),
  recurrence_rule: t.string({ nullable: true, max: 500, default: null }),
};

function knownProvider(params) {
  if (!PROVIDERS.includes(params.provider)) throw new HttpError(404, "Unknown calendar provider.");
  return params.provider;
}

/** The provider's state for the user; 409 while its account is not connected. */
function connectedAccount({ store, user, params }) {
  const provider = knownProvider(params);
  const account = providerState(store, user)[provider];
  if (!account.connected) throw new HttpError(409, `${PROVIDER_NAMES[provider]} is not connected.`);
  return { provider, account };
}

function base64url(text) {
  return Buffer.from(text).toString("base64url");
}

/** The user's own live event made through VELMORA with that id, or null. */
function ownEvent(store, user, provider, externalId) {
  return (
    store
      .table(PROVIDER_EVENTS)
      .where(
        (event) =>
          event.user_id === user.id &&
          event.provider === provider &&
          event.external_id === externalId &&
          event.made_by_velmora &&
          !event.deleted_at,
      )[0] ?? null
  );
}

function checkDates(input) {
  const form = input.all_day ? DATE : ZONED;
  if (!form.test(input.start_date) || !form.test(input.end_date)) {
    throw new HttpError(422, input.all_day ? "All-day events take dates." : "Timed events take zoned date-times.");
  }
}

function eventFields(input) {
  const { calendar_id: _calendar, external_event_id: _id, ...fields } = input;
  return fields;
}

function writeEvent(context, { update }) {
  const { store, user, input } = context;
  const { provider, account } = connectedAccount(context);
  checkDates(input);
  const calendarId = input.calendar_id ?? account.calendars[0].id;
  if (!account.calendars.some((calendar) => calendar.id === calendarId)) throw new HttpError(404, "Calendar not found.");
  const existing = input.external_event_id ? ownEvent(store, user, provider, input.external_event_id) : null;
  if (existing && existing.calendar_id === calendarId) {
    Object.assign(existing, eventFields(input), { updated_at: store.now().toISOString() });
    recordProviderChange(store, existing, "updated");
    return { external_event_id: existing.external_id, missing: false };
  }
  if (update) return { external_event_id: null, missing: true };
  const event = insertProviderEvent(store, {
    customer_id: user.customer_id,
    user_id: user.id,
    provider,
    calendar_id: calendarId,
    ...eventFields(input),
  });
  return { external_event_id: event.external_id, missing: false };
}

export const routes = [
  {
    method: "GET",
    path: "/calendar/synchronization/connections",
    ...CALENDAR_AREA,
    handler: ({ store, user }) => {
      const state = providerState(store, user);
      return PROVIDERS.map((provider) => ({
        provider,
        connected: state[provider].connected,
        configured: state[provider].configured,
      }));
    },
  },
  {
    method: "GET",
    path: "/calendar/synchronization/:provider/authorization-url",
    ...CALENDAR_AREA,
    query: { return_client: t.enum(["web", "android"]) },
    handler({ store, user, params, queryInput }) {
      const provider = knownProvider(params);
      const client = queryInput.return_client ?? "web";
      const payload = base64url(JSON.stringify({ provider, return_client: client, nonce: randomBytes(12).toString("hex") }));
      const state = `${base64url('{"alg":"HS256"}')}.${payload}.${randomBytes(16).toString("base64url")}`;
      store.collection(OAUTH_STATES).set(state, { user_id: user.id, provider });
      const query = new URLSearchParams({ client_id: "velmora", response_type: "code", scope: "calendar", state });
      return { authorization_url: `https://${AUTHORIZATION_HOSTS[provider]}/oauth/authorize?${query}` };
    },
  },
  {
    method: "POST",
    path: "/calendar/synchronization/:provider/complete",
    ...CALENDAR_AREA,
    body: { code: t.string({ required: true, trim: true, max: 2000 }), state: t.string({ required: true, max: 4000 }) },
    handler({ store, user, params, input }) {
      const provider = knownProvider(params);
      const states = store.collection(OAUTH_STATES);
      const issued = states.get(input.state);
      if (!issued || issued.user_id !== user.id || issued.provider !== provider) throw new HttpError(400, STATE_REFUSED);
      states.delete(input.state);
      providerState(store, user)[provider].connected = true;
      return { provider, connected: true };
    },
  },
  {
    method: "GET",
    path: "/calendar/synchronization/:provider/calendars",
    ...CALENDAR_AREA,
    handler: (context) => connectedAccount(context).account.calendars.map((calendar) => ({ ...calendar })),
  },
  {
    method: "POST",
    path: "/calendar/synchronization/:provider/events",
    ...CALENDAR_AREA,
    body: EVENT_REQUEST,
    handler: (context) => writeEvent(context, { update: false }),
  },
  {
    method: "PUT",
    path: "/calendar/synchronization/:provider/events",
    ...CALENDAR_AREA,
    body: EVENT_REQUEST,
    handler: (context) => writeEvent(context, { update: true }),
  },
  {
    method: "DELETE",
    path: "/calendar/synchronization/:provider/events/:externalId",
    ...CALENDAR_AREA,
    query: { calendar_id: t.string({ max: 1000 }) },
    handler(context) {
      const { store, user, params, queryInput } = context;
      const { provider } = connectedAccount(context);
      const event = ownEvent(store, user, provider, params.externalId);
      if (!event || (queryInput.calendar_id && queryInput.calendar_id !== event.calendar_id))
        return { deleted: false, missing: true };
      event.deleted_at = store.now().toISOString();
      recordProviderChange(store, event, "deleted");
      return { deleted: true, missing: false };
    },
  },
];

// Test routes: what a provider holds and how it changed, and out-of-band changes.
function testUser({ store, query, body }) {
  const email = body?.email ?? query.get("email");
  const user = email ? store.findUserByEmail(email) : null;
  if (!user) throw new HttpError(404, "No such user.");
  return user;
}

function publicProviderEvent({ customer_id: _customer, user_id: _user, id: _id, ...event }) {
  return event;
}

function setConnected(connected) {
  return (context) => {
    const provider = knownProvider(context.params);
    providerState(context.store, testUser(context))[provider].connected = connected;
    return { provider, connected };
  };
}

export const testRoutes = [
  {
    method: "GET",
    path: "/calendar-providers/:provider/events",
    handler(context) {
      const provider = knownProvider(context.params);
      const user = testUser(context);
      const since = Number(context.query.get("since") ?? 0);
      const changes = context.store
        .table(PROVIDER_CHANGES)
        .where((change) => change.user_id === user.id && change.provider === provider);
      return {
        events: context.store
          .table(PROVIDER_EVENTS)
          .where((event) => event.user_id === user.id && event.provider === provider && !event.deleted_at)
          .map(publicProviderEvent),
        changes: changes
          .filter((change) => change.id > since)
          .map(({ id, kind, external_id, at }) => ({ cursor: id, kind, external_id, at })),
        cursor: Math.max(
          0,
          ...context.store
            .table(PROVIDER_CHANGES)
            .all()
            .map((change) => change.id),
        ),
      };
    },
  },
  { method: "POST", path: "/calendar-providers/:provider/connect", handler: setConnected(true) },
  { method: "POST", path: "/calendar-providers/:provider/disconnect", handler: setConnected(false) },
  {
    method: "DELETE",
    path: "/calendar-providers/:provider/events/:externalId",
    handler(context) {
      const provider = knownProvider(context.params);
      const user = testUser(context);
      const event = context.store
        .table(PROVIDER_EVENTS)
        .where(
          (item) =>
            item.user_id === user.id &&
            item.provider === provider &&
            item.external_id === context.params.externalId &&
            !item.deleted_at,
        )[0];
      if (!event) throw new HttpError(404, "No such provider event.");
      event.deleted_at = context.store.now().toISOString();
      recordProviderChange(context.store, event, "deleted");
      return { removed: event.external_id };
    },
  },
];
