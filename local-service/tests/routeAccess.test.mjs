// Who may call every route, generated from the route declarations. For each
// customer route, with a request that names one of the demo customer's records
// (tests/routeSamples.mjs):
//   (a) the owner of another customer is refused as for a record that does not
//       exist (404 for a record the path names), and no answer holds the demo
//       customer's data;
//   (b) a member standing high enough but without the route's area gets 403;
//   (c) a member with the role and the area but without the record's business,
//       or (for a project's records) not on its project, is refused as for a
//       record that does not exist;
//   (d) a member one standing below the route's least role gets 403;
//   (e) the operator, who belongs to no customer, gets 403;
// and the demo owner's answer depends on the record (a wrong sample would make
// every refusal above pass for nothing). Operator routes refuse customer members.
// What a check cannot ask of a route is listed with the reason.
import { before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { ROUTE_MODULES } from "../src/routes/index.mjs";
import { AREAS, ROLES } from "../src/access.mjs";
import { Router, declarationProblem } from "../src/router.mjs";
import { BUSINESS_ACCESS } from "../src/store/seed/workforce.mjs";
import { BUSINESSES } from "../src/store/seed/businesses.mjs";
import { businessOf, findSubject, projectOf, sampleRequest, subjectOf } from "./routeSamples.mjs";

const DEMO = 1;
const OTHER_CUSTOMER = 2;
const ROUTES = ROUTE_MODULES.flatMap((module) => module.routes ?? []);
const nameOf = (route) => `${route.method} ${route.path}`;

// Checks a route cannot take, with the reason.
const EXCEPTIONS = {
  "POST /timekeeping/clock-in": {
    unassigned: "the time clock punches on every job site of the member's businesses, assigned or not",
  },
  "GET /chat/notifications/open/:notificationId": { control: "a notification opens for its reader alone, not the owner" },
  "POST /timekeeping/clock-out": { control: "a clock-out ends the open shift, which the owner has none of" },
  "GET /calendar/reminders/open/:id": { control: "a reminder opens for its own user alone" },
  "POST /businesses/:id/restore": { control: "only a deleted business is restored; the sample is a live one" },
};

/** The answer's status and text with numbers left out, to compare a refusal with that for a missing record. */
function refusalOf(answer) {
  return { status: answer.status, detail: JSON.stringify(answer.json?.detail ?? answer.text).replace(/\d+/g, "#") };
}

/** The texts of a customer's records that no other customer's record holds: names, titles, e-mail addresses. */
function distinctiveTexts(store, customerId) {
  const fields = ["name", "title", "full_name", "email", "company_name", "customer_name", "company"];
  const own = new Set();
  const others = new Set();
  const collect = (row) => {
    for (const field of fields) {
      const value = row[field];
      if (typeof value === "string" && value.length >= 5) (row.customer_id === customerId ? own : others).add(value);
    }
  };
  for (const table of store.tables.values()) table.all().forEach(collect);
  store.users.forEach(collect);
  return new Set([...own].filter((text) => !others.has(text)));
}

/** The first text of `texts` anywhere in a JSON answer, or null. */
function leaked(value, texts) {
  if (typeof value === "string") return texts.has(value) ? value : null;
  if (value === null || typeof value !== "object") return null;
  for (const entry of Object.values(value)) {
    const found = leaked(entry, texts);
    if (found) return found;
  }
  return null;
}

describe("access of every declared route", () => {
  const service = useService({ reset: false });
  let demoTexts;
  /** @type {Record<string, any>} */
  let people;
  /** @type {Record<string, string>} */
  let tokens;
  let ownBusiness;
  let otherBusiness;

  /** Back to the seed, with probe members of the demo customer, one per standing below the owner. */
  async function reset() {
    await service.request("POST", "/__control/reset");
    const { store } = service;
    const [first, second] = store
      .table(BUSINESSES)
      .where((business) => business.customer_id === DEMO && !business.is_personal && !business.deleted_at)
      .map((business) => business.id)
      .sort((a, b) => a - b);
    [ownBusiness, otherBusiness] = [first, second];
    const probe = (standing, fields) => {
      const user = store.createUser({
        customer_id: DEMO,
        email: `${standing}.probe@velmora.test`,
        full_name: `Probe ${standing}`,
        ...fields,
      });
      // Probes work in one business and are on no project.
      store.collection(BUSINESS_ACCESS).set(user.id, { primary_business_id: first, business_ids: [first], needs_review: false });
      return user;
    };
    people = {
      employee: probe("employee", { role: "member" }),
      foreman: probe("foreman", { role: "member", is_foreman: true }),
      admin: probe("admin", { role: "admin" }),
      owner: store.usersOf(DEMO).find((user) => user.is_owner),
      stranger: store.usersOf(OTHER_CUSTOMER).find((user) => user.is_owner),
      operator: [...store.users.values()].find((user) => user.is_operator),
    };
    tokens = Object.fromEntries(Object.entries(people).map(([key, user]) => [key, store.issueToken(user)]));
    // A chat message, so that its readers have a notification to open.
    await service.request("POST", `/chat/messages?business_id=${first}`, {
      token: tokens.owner,
      body: { body: "Crew meeting at seven", request_key: "access-probe-message", recipient_id: null },
    });
  }

  /** Calls as one of the people; a probe holds exactly the areas given. */
  function call(who, route, request, areas = AREAS) {
    if (["employee", "foreman", "admin"].includes(who)) people[who].permissions = [...areas];
    return service.request(route.method, request.path, { token: tokens[who], body: request.body });
  }

  const refused = (answer, status, why) => {
    assert.equal(answer.status, status, `${why}: ${answer.text.slice(0, 300)}`);
    assert.deepEqual(Object.keys(answer.json ?? {}), ["detail"], `${why}: a refusal carries no data`);
  };

  before(async () => {
    await reset();
    demoTexts = distinctiveTexts(service.store, DEMO);
  });

  it("mounts only customer routes that name their least role and their area", () => {
    const problems = ROUTES.map((route) => [nameOf(route), declarationProblem(route)]).filter(([, problem]) => problem);
    assert.deepEqual(problems, []);
    const router = new Router("/api/v1");
    const handler = () => ({});
    assert.throws(() => router.route({ method: "GET", path: "/x", area: null, handler }), /least role/);
    assert.throws(() => router.route({ method: "GET", path: "/x", role: "employee", handler }), /area/);
    assert.throws(() => router.route({ method: "GET", path: "/x", role: "chief", area: null, handler }), /unknown role/);
    assert.throws(
      () => router.route({ method: "GET", path: "/x", role: "employee", area: ["leads", "nope"], handler }),
      /unknown area/,
    );
    assert.doesNotThrow(() => router.route({ method: "GET", path: "/x", access: "user", handler }));
  });

  for (const route of ROUTES.filter((entry) => entry.access === "operator")) {
    it(`refuses customer members on ${nameOf(route)}`, async () => {
      const request = { path: route.path.replace(/:(\w+)/g, "1"), body: route.body ? {} : undefined };
      refused(await call("owner", route, request), 403, "the demo owner");
    });
  }

  for (const route of ROUTES.filter((entry) => entry.access === "user")) {
    it(`shows ${nameOf(route)} nothing of another customer`, async () => {
      const request = { path: route.path.replace(/:(\w+)/g, "1"), body: route.body ? {} : undefined };
      const answer = await call("stranger", route, request);
      assert.equal(leaked(answer.json, demoTexts), null);
      // Signing out or changing a password ends the session the next checks use.
      if (route.method !== "GET") await reset();
    });
  }

  for (const route of ROUTES.filter((entry) => (entry.access ?? "customer") === "customer")) {
    const name = nameOf(route);
    const exceptions = EXCEPTIONS[name] ?? {};
    it(`keeps ${name} to those allowed`, async () => {
      const { store } = service;
      const subject = subjectOf(route);
      const row = subject ? findSubject(store, subject, DEMO) : null;
      if (subject) assert.ok(row, `a record of ${subject.table} to name`);
      const request = subject ? sampleRequest(store, route, row, DEMO) : sampleRequest(store, route, {}, DEMO);
      const areas = route.area === null ? [] : [route.area].flat();
      const rank = ROLES.indexOf(route.role);
      let wrote = false;

      // (e) and (d): no customer, or a standing too low.
      refused(await call("operator", route, request), 403, "the operator");
      if (rank > 0) refused(await call(ROLES[rank - 1], route, request), 403, `a ${ROLES[rank - 1]} below ${route.role}`);
      // (b): every area but the route's. Owners reach every area; feedback is open to all.
      if (areas.length > 0 && route.role !== "owner" && !areas.includes("feedback")) {
        refused(
          await call(
            route.role,
            route,
            request,
            AREAS.filter((area) => !areas.includes(area)),
          ),
          403,
          `a ${route.role} without ${areas.join(" or ")}`,
        );
      }

      // (a): another customer's owner.
      const stranger = await call("stranger", route, request);
      assert.equal(leaked(stranger.json, demoTexts), null, "another customer sees none of the demo customer's data");
      if (subject) {
        const missing = await call("stranger", route, sampleRequest(store, route, row, DEMO, { missing: true }));
        if (subject.where === "path") refused(stranger, 404, "another customer");
        assert.deepEqual(refusalOf(stranger), refusalOf(missing), "another customer is answered as for a missing record");
      }
      wrote ||= route.method !== "GET" && stranger.status < 300;

      // (c): a member with the role and the area, given only another business, or the record's business
      // but not its project. Administrators work in every business.
      const business = subject ? businessOf(store, subject.table, row) : null;
      if (business !== null && rank <= ROLES.indexOf("foreman")) {
        const member = people[route.role];
        const elsewhere = business === ownBusiness ? otherBusiness : ownBusiness;
        const cases = [["another business", elsewhere]];
        if (projectOf(store, subject.table, row) !== null && !exceptions.unassigned)
          cases.push(["a project the member is not on", business]);
        for (const [why, given] of cases) {
          store
            .collection(BUSINESS_ACCESS)
            .set(member.id, { primary_business_id: given, business_ids: [given], needs_review: false });
          const answer = await call(route.role, route, request);
          const missing = await call(route.role, route, sampleRequest(store, route, row, DEMO, { missing: true }));
          if (subject.where === "path") refused(answer, 404, why);
          assert.deepEqual(refusalOf(answer), refusalOf(missing), `${why} is answered as a missing record`);
          wrote ||= route.method !== "GET" && answer.status < 300;
        }
        store
          .collection(BUSINESS_ACCESS)
          .set(member.id, { primary_business_id: ownBusiness, business_ids: [ownBusiness], needs_review: false });
      }

      // The control: the demo owner's answer depends on the record named.
      if (subject && !exceptions.control) {
        const missing = await call("owner", route, sampleRequest(store, route, row, DEMO, { missing: true }));
        const owner = await call("owner", route, request);
        assert.notDeepEqual(
          refusalOf(owner),
          refusalOf(missing),
          `the owner's answer names the record: ${owner.text.slice(0, 300)}`,
        );
        wrote ||= route.method !== "GET" && owner.status < 300;
      }
      if (wrote) await reset();
    });
  }
});
