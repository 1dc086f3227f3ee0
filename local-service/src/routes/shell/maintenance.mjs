// The public maintenance status, by the service's clock; with the test controls,
// a way for tests to announce or clear a maintenance window.
import { reply } from "../../http.mjs";
import { t, validate } from "../../validation.mjs";

function schedule(store) {
  return store.collection("maintenance", () => ({ announcement: null }));
}

const SCHEDULE = {
  starts_in_ms: t.number({ required: true }),
  duration_ms: t.number({ gt: 0, default: 60 * 60 * 1000 }),
  revision: t.integer(),
};

export const routes = [
  {
    method: "GET",
    path: "/maintenance",
    access: "public",
    handler({ store }) {
      const { announcement } = schedule(store);
      return reply(200, { server_now: store.now().toISOString(), announcement }, { "Cache-Control": "no-store" });
    },
  },
];

export const testRoutes = [
  // {starts_in_ms, duration_ms?, revision?} relative to the service's clock, or {announcement: null}
  // to clear. A new schedule gets the next revision unless one is given.
  {
    method: "PUT",
    path: "/maintenance",
    handler({ store, body }) {
      const state = schedule(store);
      if (body?.announcement === null) {
        state.announcement = null;
        return { announcement: null };
      }
      const input = validate(SCHEDULE, body);
      const revision = input.revision ?? (state.announcement?.revision ?? 0) + 1;
      const start = store.now().getTime() + input.starts_in_ms;
      state.announcement = {
        revision,
        starts_at: new Date(start).toISOString(),
        expires_at: new Date(start + input.duration_ms).toISOString(),
      };
      return { announcement: state.announcement };
    },
  },
];
