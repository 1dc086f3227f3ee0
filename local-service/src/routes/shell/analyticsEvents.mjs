// Product analytics events: public, sent as JSON by the interface or as the same
// JSON in a text/plain beacon. An event delivered twice (beacon and its
// keepalive companion) is accepted both times and counted once.
import { HttpError, reply } from "../../http.mjs";
import { t, validate } from "../../validation.mjs";

const ANALYTICS = "analytics-events";
const MAX_EVENT_BYTES = 64 * 1024;
// The newest deliveries kept (and event ids remembered for counting duplicates).
export const ANALYTICS_LIMIT = 5000;
const EVENT = { event_type: t.string({ required: true }), event_id: t.string({ required: true }), properties: t.dict() };

export function analyticsLog(store) {
  return store.collection(ANALYTICS, () => ({ deliveries: [], eventIds: new Set(), limit: ANALYTICS_LIMIT }));
}

/** Keeps the log to its limit: the oldest deliveries and event ids go first. */
function evictOldest(log) {
  if (log.deliveries.length > log.limit) log.deliveries.splice(0, log.deliveries.length - log.limit);
  for (const eventId of log.eventIds) {
    if (log.eventIds.size <= log.limit) break;
    log.eventIds.delete(eventId);
  }
}

export const routes = [
  {
    method: "POST",
    path: "/analytics/events",
    access: "public",
    handler({ req, store, body, bodyBytes }) {
      if (bodyBytes > MAX_EVENT_BYTES) throw new HttpError(413, "Event too large.");
      validate(EVENT, body);
      const log = analyticsLog(store);
      const duplicate = log.eventIds.has(body.event_id);
      // Seen again, an id moves to the newest end.
      log.eventIds.delete(body.event_id);
      log.eventIds.add(body.event_id);
      log.deliveries.push({
        received_at: store.now().toISOString(),
        content_type: req.headers["content-type"] ?? null,
        duplicate,
        event: body,
      });
      evictOldest(log);
      return reply(202, { accepted: true, duplicate });
    },
  },
];

export const testRoutes = [
  // Every delivery received, oldest first.
  { method: "GET", path: "/analytics/events", handler: ({ store }) => analyticsLog(store).deliveries },
];
