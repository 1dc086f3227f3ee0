// The running stand-in, as the end-to-end tests see it: its origin (the same
// origin that serves the built interface) and its test controls.
import assert from "node:assert/strict";

export const SERVICE_URL = process.env.VELMORA_E2E_SERVICE_URL ?? "http://127.0.0.1:8787";
export const API_BASE_URL = `${SERVICE_URL}/api/v1`;

/** @typedef {{ email: string, password: string }} Account A sign-in's email address and password. */

export const DEMO_OWNER = { email: "demo@velmora.test", password: process.env.VELMORA_DEMO_PASSWORD || "velmora-demo" };
export const DEMO_MEMBER = { email: "crew@velmora.test", password: DEMO_OWNER.password };

async function control(method, path, body) {
  const response = await fetch(`${SERVICE_URL}/__control${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  assert.ok(response.ok, `control ${method} ${path} answered ${response.status}`);
  return response.status === 204 ? undefined : response.json();
}

/** Back to the seeded data, no faults, an empty request log; seeded for the instant `now` (ISO 8601 text) when given. */
export function resetService(now) {
  // Also used bare as a test hook (`before(resetService)`), which passes the test context.
  return control("POST", "/reset", typeof now === "string" ? { now } : undefined);
}

/**
 * Makes the next request(s) to an API path fail: `mode` "disconnect" drops the
 * connection, "hang" never answers, "respond" answers `status` with `body`.
 * `path` is below /api/v1 ("/auth/me"); `times` 0 keeps the fault until cleared.
 */
export function injectFault({ path, ...fault }) {
  return control("POST", "/faults", { path: `/api/v1${path}`, ...fault });
}

/** Ends every fault and an outage. */
export function clearFaults() {
  return control("DELETE", "/faults");
}

/** Sets the service's clock to an instant (ISO 8601 text); it runs on from there unless `frozen`. */
export function setServiceClock(now, { frozen = false } = {}) {
  return control("PUT", "/clock", { now, frozen });
}

/** Every API request fails until clearFaults(): "disconnect" drops it, "respond" answers `status` (503). */
export function startOutage({ mode = "respond", status = 503 } = {}) {
  return control("POST", "/outage", { mode, status });
}

/** The requests the API received for a path below /api/v1 (without one, every request), oldest first. */
export function receivedRequests(path) {
  return control("GET", path === undefined ? "/requests" : `/requests?path=${encodeURIComponent(`/api/v1${path}`)}`);
}

/** Signs in through the API and returns the bearer token. */
export async function apiSignIn({ email, password } = DEMO_OWNER) {
  const response = await fetch(`${API_BASE_URL}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  });
  assert.equal(response.status, 200, `sign-in of ${email} answered ${response.status}`);
  return (await response.json()).access_token;
}

/** Calls the API as the holder of `token`; answers the status and the parsed body (null for 204). */
export async function callApi(method, path, token, body) {
  const response = await fetch(`${API_BASE_URL}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body ? { "Content-Type": "application/json" } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  return { status: response.status, json: response.status === 204 ? null : await response.json() };
}

/** Calls the API as the holder of `token` and insists on success; answers the parsed body (null for 204). */
export async function apiOk(method, path, token, body) {
  const { status, json } = await callApi(method, path, token, body);
  assert.ok(status >= 200 && status < 300, `${method} ${path}: ${status}`);
  return json;
}

/** Reads `path` as the holder of `token`, insisting on 200; answers the response itself (JSON or bytes). */
export async function apiGet(path, token) {
  const response = await fetch(`${API_BASE_URL}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(response.status, 200, path);
  return response;
}

/** Connects or disconnects a user's Google or Microsoft account on the stand-in's side. */
export async function setProviderConnected(provider, connected, email = DEMO_OWNER.email) {
  const response = await fetch(
    `${API_BASE_URL}/__test__/calendar-providers/${provider}/${connected ? "connect" : "disconnect"}`,
    {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email }),
    },
  );
  assert.equal(response.status, 200, `${provider} ${connected ? "connect" : "disconnect"}`);
}

/** The live events a user's provider calendars hold, read back from the stand-in's fake provider. */
export async function providerEvents(provider, email = DEMO_OWNER.email) {
  const response = await fetch(
    `${API_BASE_URL}/__test__/calendar-providers/${provider}/events?email=${encodeURIComponent(email)}`,
  );
  assert.equal(response.status, 200, `${provider} events`);
  return (await response.json()).events;
}

/** Fires a calendar reminder for a user now, as the service does when one falls due; answers its id. */
export async function fireReminder({ email = DEMO_OWNER.email, date, text }) {
  const response = await fetch(`${API_BASE_URL}/__test__/calendar/reminders`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, date, text }),
  });
  assert.equal(response.status, 200, "reminder fired");
  return (await response.json()).reminder_id;
}
