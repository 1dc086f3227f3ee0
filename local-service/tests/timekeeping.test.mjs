import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { JOB_SITES, TIME_ENTRIES } from "../src/store/seed/timekeeping.mjs";
import { STALE_CORRECTION } from "../src/routes/timekeeping/timeEntries.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_OWNER = "owner@harborline.test";
// Wednesday 9 December 2026, 10:00 in Denver.
const NOW = "2026-12-09T17:00:00.000Z";

describe("stand-in: timekeeping", () => {
  const service = useService({ now: NOW, frozen: true, signIn: [OWNER, ADMIN, CREW, HARBOR_OWNER] });
  const { tokens } = service;

  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const all = async (email, path) => {
    const entries = [];
    for (let offset = 0; ; offset += 100) {
      const page = (await call(email, "GET", `${path}${path.includes("?") ? "&" : "?"}offset=${offset}`)).json;
      entries.push(...page);
      if (page.length < 100) return entries;
    }
  };
  const projects = async (email = CREW) => (await call(email, "GET", "/timekeeping/projects")).json;
  const punch = (email, direction, body) => call(email, "POST", `/timekeeping/clock-${direction}`, body);
  const site = (projectId) => service.store.table(JOB_SITES).get(projectId);
  const onSite = (projectId, accuracy = 10) => ({
    latitude: site(projectId).latitude + 0.0003,
    longitude: site(projectId).longitude,
    accuracy_meters: accuracy,
  });
  const codes = async (businessId, email = CREW) =>
    (await call(email, "GET", `/timekeeping/class-codes?business_id=${businessId}`)).json;

  it("seeds six weeks for thirty-odd workers in zones with and without daylight saving", async () => {
    const entries = await all(OWNER, "/timekeeping/timesheets?business_id=2");
    const canyon = await all(OWNER, "/timekeeping/timesheets?business_id=3");
    assert.ok(new Set([...entries, ...canyon].map((entry) => entry.user_id)).size >= 30);
    assert.deepEqual(new Set(entries.map((entry) => entry.timezone)), new Set(["America/Denver"]));
    assert.deepEqual(new Set(canyon.map((entry) => entry.timezone)), new Set(["America/Phoenix"]));
    const results = new Set([...entries, ...canyon].flatMap((entry) => entry.punches.map((punch) => punch.result)));
    assert.deepEqual([...results].sort(), ["inaccurate", "inside", "outside", "unavailable", "unconfigured"]);
    const dates = entries.map((entry) => entry.work_date).sort();
    assert.ok(dates[0] >= "2026-11-02" && dates.at(-1) <= "2026-12-09", `${dates[0]} … ${dates.at(-1)}`);
    assert.ok(
      entries.some((entry) => entry.class_code === null),
      "unclassified shifts",
    );
    assert.ok(
      entries.some((entry) => entry.corrections.length > 0 && entry.version === 2),
      "corrected shifts",
    );
    assert.ok(
      [...entries, ...canyon].some((entry) => entry.clock_out_at === null),
      "open shifts",
    );
    const overnight = [...entries, ...canyon].filter(
      (entry) => entry.clock_out_at && entry.clock_out_at.slice(0, 10) !== entry.clock_in_at.slice(0, 10),
    );
    assert.ok(overnight.length > 0, "overnight shifts");
    // Weeks over forty hours.
    const weekly = new Map();
    for (const entry of entries) {
      const key = `${entry.user_id} ${entry.work_date.slice(0, 8)}${Math.floor(Number(entry.work_date.slice(8)) / 7)}`;
      weekly.set(key, (weekly.get(key) ?? 0) + (entry.duration_seconds ?? 0));
    }
    assert.ok([...weekly.values()].some((seconds) => seconds > 40 * 3600));
    // Every figure is worked out from the stored times, never a constant.
    for (const entry of entries.filter((item) => item.clock_out_at)) {
      assert.equal(entry.duration_seconds, (Date.parse(entry.clock_out_at) - Date.parse(entry.clock_in_at)) / 1000);
    }
    const sites = (await projects(OWNER)).filter((project) => project.business_id === 2);
    assert.ok(
      sites.some((project) => project.latitude === null) &&
        sites.some((project) => project.latitude !== null && project.radius_meters > 0),
    );
  });

  it("leaves the same shifts running at any time of day, also minutes after a worker's last shift ended", () => {
    const runningAt = (instant) => {
      service.store.clock.set(Date.parse(instant), { frozen: true });
      service.store.reset();
      return service.store
        .table(TIME_ENTRIES)
        .where((entry) => entry.clock_out_at === null)
        .map((entry) => entry.user_id)
        .sort();
    };
    const midday = runningAt("2026-12-14T17:00:00.000Z");
    assert.ok(midday.length > 0);
    // In the evening some of these workers' day shifts have just ended.
    for (const instant of ["2026-12-14T23:00:00.000Z", "2026-12-14T23:10:00.000Z", "2026-12-14T23:50:00.000Z"]) {
      assert.deepEqual(runningAt(instant), midday, instant);
    }
  });

  it("clocks a member in and out with the job-site check, one open shift at a time", async () => {
    assert.equal((await call(CREW, "GET", "/timekeeping/current")).json, null);
    const summit = (await projects()).find((project) => project.business_id === 2 && project.latitude !== null);
    assert.equal(summit.class_code_tracking_enabled, true);
    const [code] = await codes(2);

    const missingCode = await punch(CREW, "in", { project_id: summit.id, location: onSite(summit.id), notes: null });
    assert.equal(missingCode.status, 422);
    assert.deepEqual(missingCode.json.detail[0].loc, ["body", "class_code_id"]);

    const clockedIn = await punch(CREW, "in", {
      project_id: summit.id,
      location: onSite(summit.id),
      notes: "Gate code 4411",
      class_code_id: code.id,
    });
    assert.equal(clockedIn.status, 201);
    assert.equal(clockedIn.json.work_date, "2026-12-09");
    assert.equal(clockedIn.json.clock_out_at, null);
    assert.equal(clockedIn.json.duration_seconds, null);
    assert.deepEqual(clockedIn.json.punches, [{ kind: "in", at: NOW, result: "inside", location_error: null }]);
    assert.equal(clockedIn.json.exception, false);
    assert.equal(
      (await punch(CREW, "in", { project_id: summit.id, location: null, location_error: "denied", class_code_id: code.id }))
        .status,
      409,
    );
    assert.deepEqual((await call(CREW, "GET", "/timekeeping/current")).json, {
      project_id: summit.id,
      project: summit.name,
      clock_in_at: NOW,
      timezone: "America/Denver",
      class_code: code.code,
      class_description: code.description,
    });

    service.store.clock.set(Date.parse(NOW) + 8.25 * 3600_000, { frozen: true });
    const other = (await projects()).find((project) => project.id !== summit.id);
    assert.equal((await punch(CREW, "out", { project_id: other.id, location: null, location_error: "timeout" })).status, 409);
    const out = await punch(CREW, "out", {
      project_id: summit.id,
      location: null,
      location_error: "denied",
      notes: "Left early",
      class_code_id: 999,
    });
    assert.equal(out.status, 200);
    assert.equal(out.json.duration_seconds, 8.25 * 3600);
    assert.deepEqual(
      out.json.punches.map(({ result, location_error }) => [result, location_error]),
      [
        ["inside", null],
        ["unavailable", "denied"],
      ],
    );
    assert.equal(out.json.exception, true);
    assert.equal(out.json.notes, "Gate code 4411\nLeft early");
    assert.equal(out.json.class_code, code.code);
    assert.equal((await punch(CREW, "out", { project_id: summit.id, location: null, location_error: "denied" })).status, 409);
    const mine = await all(CREW, "/timekeeping/mine");
    assert.equal(mine[0].id, out.json.id, "newest first");
    assert.ok(mine.every((entry) => entry.user_id === mine[0].user_id));
  });

  it("judges a punch outside the radius, an imprecise one and one at a site without a position", async () => {
    const canyon = (await call(ADMIN, "GET", "/timekeeping/projects")).json.filter((project) => project.business_id === 3);
    const located = canyon.find((project) => project.latitude !== null);
    const unlocated = canyon.find((project) => project.latitude === null);
    const cases = [
      [located, { ...onSite(located.id), latitude: site(located.id).latitude + 0.01 }, "outside", true],
      [located, onSite(located.id, 500), "inaccurate", true],
      [unlocated, onSite(located.id), "unconfigured", false],
    ];
    for (const [project, location, result, exception] of cases) {
      const answer = await punch(ADMIN, "in", { project_id: project.id, location, notes: "" });
      assert.equal(answer.status, 201, JSON.stringify(answer.json));
      assert.deepEqual(
        [answer.json.punches[0].result, answer.json.exception, answer.json.notes, answer.json.class_code_id],
        [result, exception, null, null],
      );
      assert.equal((await punch(ADMIN, "out", { project_id: project.id, location })).status, 200);
    }
  });

  it("refuses positions out of range and projects the member may not punch on", async () => {
    const [project] = await projects();
    const [code] = await codes(project.business_id);
    for (const location of [
      { latitude: 91, longitude: 0, accuracy_meters: 5 },
      { latitude: 0, longitude: 0, accuracy_meters: -1 },
      { latitude: 0, longitude: 181, accuracy_meters: 1 },
    ]) {
      assert.equal((await punch(CREW, "in", { project_id: project.id, location, class_code_id: code.id })).status, 422);
    }
    // The crew works in Summit Roofing only: Canyon's projects are not theirs, Harborline's not even visible.
    const canyonProject = (await call(OWNER, "GET", "/timekeeping/projects")).json.find((entry) => entry.business_id === 3);
    assert.ok((await projects()).every((entry) => entry.business_id === 2));
    assert.equal(
      (await punch(CREW, "in", { project_id: canyonProject.id, location: null, location_error: "denied" })).status,
      404,
    );
    assert.equal(
      (await punch(HARBOR_OWNER, "in", { project_id: project.id, location: null, location_error: "denied" })).status,
      404,
    );
  });

  it("lets administrators correct a shift with a reason, keeping the history and refusing a stale version", async () => {
    const [entry] = await all(ADMIN, "/timekeeping/timesheets?business_id=2");
    const target = (await all(ADMIN, "/timekeeping/timesheets?business_id=2")).find(
      (item) => item.clock_out_at && item.corrections.length === 0,
    );
    const [code] = (await codes(2)).filter((item) => item.id !== target.class_code_id);
    const body = {
      version: target.version,
      class_code_id: code.id,
      clock_in_at: "2026-12-01T14:00:00.000Z",
      clock_out_at: "2026-12-01T22:30:00.000Z",
      notes: "Fixed by office",
      reason: "Forgot to clock in",
    };
    const corrected = await call(ADMIN, "POST", `/timekeeping/entries/${target.id}/corrections`, body);
    assert.equal(corrected.status, 200);
    assert.equal(corrected.json.version, target.version + 1);
    assert.equal(corrected.json.duration_seconds, 8.5 * 3600);
    assert.equal(corrected.json.work_date, "2026-12-01");
    assert.equal(corrected.json.class_code, code.code);
    const [history] = corrected.json.corrections;
    assert.equal(history.actor, "Avery Admin");
    assert.equal(history.reason, "Forgot to clock in");
    assert.deepEqual(history.original, {
      clock_in_at: target.clock_in_at,
      clock_out_at: target.clock_out_at,
      notes: target.notes,
      class_code: target.class_code,
      class_description: target.class_description,
    });
    assert.deepEqual(history.corrected, {
      clock_in_at: body.clock_in_at,
      clock_out_at: body.clock_out_at,
      notes: "Fixed by office",
      class_code: code.code,
      class_description: code.description,
    });

    const stale = await call(OWNER, "POST", `/timekeeping/entries/${target.id}/corrections`, { ...body, reason: "Again" });
    assert.deepEqual([stale.status, stale.json.detail], [409, STALE_CORRECTION]);
    /** @type {[change: object, field: string][]} */
    const badTimes = [
      [{ clock_out_at: "2026-12-01T13:00:00.000Z" }, "clock_out_at"],
      [{ clock_in_at: "2026-12-10T13:00:00.000Z", clock_out_at: null }, "clock_in_at"],
      [{ reason: "   " }, "reason"],
    ];
    for (const [change, field] of badTimes) {
      const answer = await call(ADMIN, "POST", `/timekeeping/entries/${target.id}/corrections`, {
        ...body,
        version: target.version + 1,
        ...change,
      });
      assert.equal(answer.status, 422, field);
      assert.equal(answer.json.detail[0].loc[1], field);
    }
    assert.ok(entry);
  });

  it("refuses re-opening a shift when the employee already has an open one", async () => {
    const entries = await all(ADMIN, "/timekeeping/timesheets?business_id=2");
    const open = entries.find((entry) => entry.clock_out_at === null);
    const closed = entries.find((entry) => entry.user_id === open.user_id && entry.clock_out_at !== null);
    const answer = await call(ADMIN, "POST", `/timekeeping/entries/${closed.id}/corrections`, {
      version: closed.version,
      clock_in_at: closed.clock_in_at,
      clock_out_at: null,
      notes: null,
      reason: "Still working",
    });
    assert.equal(answer.status, 409);
  });

  it("keeps other employees' time and every change to administrators, with a reason", async () => {
    const [entry] = service.store.table(TIME_ENTRIES).all();
    const cases = [
      [CREW, "GET", "/timekeeping/timesheets?business_id=2", undefined, 403],
      [
        CREW,
        "POST",
        `/timekeeping/entries/${entry.id}/corrections`,
        { version: 1, clock_in_at: NOW, clock_out_at: null, notes: null, reason: "x" },
        403,
      ],
      [CREW, "POST", "/timekeeping/class-codes?business_id=2", { code: "9999", description: "New" }, 403],
      [ADMIN, "DELETE", "/timekeeping/class-codes/1", undefined, 403],
      [
        CREW,
        "PUT",
        `/timekeeping/projects/${entry.project_id}/job-site`,
        { address_token: null, radius_meters: 100, clear_location: true },
        403,
      ],
      [HARBOR_OWNER, "GET", "/timekeeping/timesheets?business_id=2", undefined, 404],
      [HARBOR_OWNER, "GET", "/timekeeping/class-codes?business_id=2", undefined, 404],
      [
        HARBOR_OWNER,
        "POST",
        `/timekeeping/entries/${entry.id}/corrections`,
        { version: 1, clock_in_at: NOW, clock_out_at: null, notes: null, reason: "x" },
        404,
      ],
    ];
    for (const [email, method, path, body, status] of cases) {
      const answer = await call(email, method, path, body);
      assert.equal(answer.status, status, `${email} ${method} ${path}`);
      assert.equal(typeof answer.json.detail, "string");
    }
    assert.equal((await service.request("GET", "/timekeeping/mine")).status, 401);
  });

  it("pages entries by a hundred, newest first", async () => {
    const first = (await call(OWNER, "GET", "/timekeeping/timesheets?business_id=2")).json;
    const second = (await call(OWNER, "GET", "/timekeeping/timesheets?business_id=2&offset=100")).json;
    assert.equal(first.length, 100);
    assert.ok(second.length > 0);
    const instants = [...first, ...second].map((entry) => entry.clock_in_at);
    assert.deepEqual(instants, [...instants].sort().reverse());
    assert.equal(new Set([...first, ...second].map((entry) => entry.id)).size, first.length + second.length);
  });

  it("keeps class codes: retired when shifts used them, listed only when asked for", async () => {
    const made = await call(OWNER, "POST", "/timekeeping/class-codes?business_id=3", {
      code: " 5022 ",
      description: " Masonry ",
    });
    assert.deepEqual([made.status, made.json.code, made.json.description, made.json.is_active], [201, "5022", "Masonry", true]);
    assert.equal(
      (await call(OWNER, "POST", "/timekeeping/class-codes?business_id=3", { code: "5022", description: "Again" })).status,
      409,
    );
    assert.equal((await call(OWNER, "DELETE", `/timekeeping/class-codes/${made.json.id}`)).status, 204);
    assert.deepEqual(await codes(3, OWNER), []);
    const [used] = await codes(2);
    assert.equal((await call(OWNER, "DELETE", `/timekeeping/class-codes/${used.id}`)).status, 204);
    assert.ok(!(await codes(2)).some((code) => code.id === used.id));
    const everything = (await call(OWNER, "GET", "/timekeeping/class-codes?business_id=2&include_inactive=true")).json;
    assert.equal(everything.find((code) => code.id === used.id).is_active, false);
  });

  it("finds job-site addresses and saves the chosen match, radius or a cleared location", async () => {
    const project = (await projects(ADMIN)).find((entry) => entry.business_id === 3);
    assert.deepEqual(
      (await call(ADMIN, "POST", `/timekeeping/projects/${project.id}/address-search`, { address: "nowhere" })).json,
      [],
    );
    const matches = (
      await call(ADMIN, "POST", `/timekeeping/projects/${project.id}/address-search`, { address: "410 Camelback Rd" })
    ).json;
    assert.equal(matches.length, 2);
    assert.match(matches[0].address, /^410 Camelback Rd, Phoenix, AZ$/);
    assert.equal(
      (
        await call(ADMIN, "PUT", `/timekeeping/projects/${project.id}/job-site`, {
          address_token: matches[0].token,
          radius_meters: 250,
          clear_location: false,
        })
      ).status,
      204,
    );
    const saved = (await projects(ADMIN)).find((entry) => entry.id === project.id);
    assert.deepEqual([saved.address, saved.radius_meters, typeof saved.latitude], [matches[0].address, 250, "number"]);
    const other = (await projects(ADMIN)).find((entry) => entry.id !== project.id);
    assert.equal(
      (
        await call(ADMIN, "PUT", `/timekeeping/projects/${other.id}/job-site`, {
          address_token: matches[1].token,
          radius_meters: 250,
          clear_location: false,
        })
      ).status,
      422,
    );
    await call(ADMIN, "PUT", `/timekeeping/projects/${project.id}/job-site`, {
      address_token: null,
      radius_meters: 90,
      clear_location: true,
    });
    const cleared = (await projects(ADMIN)).find((entry) => entry.id === project.id);
    assert.deepEqual([cleared.address, cleared.latitude, cleared.radius_meters], [null, null, 90]);
  });

  it("grows a measured workforce with a shift on every day", async () => {
    const grown = await service.testRoute("POST", "/timekeeping/workforce", { employees: 20, days: 14 });
    assert.deepEqual(grown.json, { added: 20 });
    const users = (await call(OWNER, "GET", "/auth/users")).json.filter((user) => user.id.startsWith("sso|bench"));
    assert.equal(users.length, 20);
    const entries = await all(OWNER, "/timekeeping/timesheets?business_id=2");
    const numbers = new Set(users.map((user) => user.tenant_user_id));
    assert.equal(entries.filter((entry) => numbers.has(entry.user_id)).length, 20 * 14);
  });
});
