// A private stand-in on an ephemeral port for one test file: started by hand
// (startService) or, in a describe(), with its hooks (useService).
import { once } from "node:events";
import { after, before, beforeEach } from "node:test";
import { createServiceServer } from "../src/app.mjs";

/**
 * A request to the stand-in: `token` signs it in, `body` is sent as JSON (a string as it is).
 * @typedef {{ token?: string, body?: unknown, headers?: Record<string, string> }} RequestOptions
 */

/** @param {Parameters<typeof createServiceServer>[0]} [options] as createServiceServer takes them (controls on) */
export async function startService(options = {}) {
  const server = createServiceServer({ controls: true, ...options });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const origin = `http://127.0.0.1:${/** @type {import("node:net").AddressInfo} */ (server.address()).port}`;

  /**
   * @param {string} method
   * @param {string} path below /api/v1, or a /__control/… path
   * @param {RequestOptions} [options]
   */
  async function request(method, path, { token, body, headers = {} } = {}) {
    const response = await fetch(`${origin}${path.startsWith("/__") ? "" : "/api/v1"}${path}`, {
      method,
      headers: {
        ...(body === undefined ? {} : { "Content-Type": "application/json" }),
        ...(token ? { Authorization: `Bearer ${token}` } : {}),
        ...headers,
      },
      body: body === undefined ? undefined : typeof body === "string" ? body : JSON.stringify(body),
    });
    const text = await response.text();
    // File answers (documents, photos, exports) are not JSON: only `text` holds them.
    const isJson = !/^(application\/(pdf|zip)|image\/|text\/plain)/.test(response.headers.get("content-type") ?? "");
    return { status: response.status, headers: response.headers, text, json: text && isJson ? JSON.parse(text) : undefined };
  }

  /** Calls one of the test-only routes, which live below the API: /api/v1/__test__/... */
  /**
   * @param {string} method
   * @param {string} path
   * @param {unknown} [body]
   */
  async function testRoute(method, path, body) {
    const response = await fetch(`${origin}/api/v1/__test__${path}`, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    return { status: response.status, json: text ? JSON.parse(text) : undefined };
  }

  async function signIn(email = "demo@velmora.test", password = "velmora-demo") {
    const { json } = await request("POST", "/auth/login", { body: { email, password } });
    return json.access_token;
  }

  return {
    server,
    origin,
    store: server.store,
    request,
    testRoute,
    signIn,
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

/**
 * Registers the hooks of a suite that runs against a private stand-in (call it first in the
 * describe() body): started before the suite with `options` (as startService takes them) and closed
 * after it. Before each test, unless `reset` is false or it has no test controls (`controls: false`),
 * it goes back to the seed (made for `now`, an ISO 8601 instant, its clock standing there when
 * `frozen`) and the accounts in `signIn` (e-mail addresses) sign in, their tokens in `tokens` by
 * address.
 *
 * Answers the stand-in as startService does (`request`, `testRoute`, `signIn`, `store`, `origin`),
 * usable in the suite's hooks and tests.
 * @param {{ now?: string, frozen?: boolean, signIn?: string[], reset?: boolean } & Parameters<typeof startService>[0]} [options]
 */
export function useService({ now, frozen = false, signIn = [], reset, ...options } = {}) {
  let service = null;
  const tokens = {};
  before(async () => (service = await startService(options)));
  after(() => service?.close());
  if (reset ?? options.controls !== false) {
    beforeEach(async () => {
      await service.request("POST", "/__control/reset", { body: now === undefined ? undefined : { now, frozen } });
      for (const email of signIn) tokens[email] = await service.signIn(email);
    });
  }
  return {
    tokens,
    get origin() {
      return service.origin;
    },
    get store() {
      return service.store;
    },
    request: (...args) => service.request(...args),
    testRoute: (...args) => service.testRoute(...args),
    signIn: (...args) => service.signIn(...args),
  };
}

const CONSENT = {
  terms_accepted: true,
  privacy_accepted: true,
  eula_accepted: true,
  terms_version: "2026-09-25",
  privacy_version: "2026-09-11",
  eula_version: "2026-07-30",
};

/** A sign-up body that the service accepts, with `fields` changed. */
export function registration(fields = {}) {
  return {
    email: "ada@example.com",
    password: "sturdy-beams-42",
    native_verification_flow: null,
    full_name: "Ada Builder",
    company_name: "Ada Renovations",
    phone_number: "555 0100 22",
    ...CONSENT,
    ...fields,
  };
}
