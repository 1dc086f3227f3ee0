// The public maintenance status, and (with the test controls) a way for tests
// to announce or clear a maintenance window.
import { objectBody, sendJson, sendValidationError } from "../http.mjs";

function schedule(store) {
  return store.collection("maintenance", () => ({ announcement: null }));
}

export function register(router, store, { testControls = false } = {}) {
  router.add("GET", "/maintenance", ({ res }) => {
    const { announcement } = schedule(store);
    sendJson(res, 200, { server_now: new Date().toISOString(), announcement }, { "Cache-Control": "no-store" });
  });

  if (!testControls) return;

  // Test-only: {starts_in_ms, duration_ms, revision?} relative to the service's clock, or
  // {announcement: null} to clear. A new schedule gets the next revision unless one is given.
  router.add("PUT", "/__test__/maintenance", ({ res, body }) => {
    const input = objectBody(body);
    const state = schedule(store);
    if (input && input.announcement === null) {
      state.announcement = null;
      return sendJson(res, 200, { announcement: null });
    }
    const startsIn = Number(input?.starts_in_ms);
    const duration = Number(input?.duration_ms ?? 60 * 60 * 1000);
    if (!Number.isFinite(startsIn) || !Number.isFinite(duration) || duration <= 0) {
      return sendValidationError(res, [{ loc: ["body", "starts_in_ms"], type: "value_error", msg: "A start offset and a positive duration are required." }]);
    }
    const revision = Number.isInteger(input.revision) ? input.revision : (state.announcement?.revision ?? 0) + 1;
    const start = Date.now() + startsIn;
    state.announcement = {
      revision,
      starts_at: new Date(start).toISOString(),
      expires_at: new Date(start + duration).toISOString(),
    };
    sendJson(res, 200, { announcement: state.announcement });
  });
}
