// Who works on a project: the eligible people and their assignment, the
// owner's replacement of the list, and the form schedules that rely on it
// (refused for someone not on the project, made once per request key, and
// their first due dates in the business's own zone).
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { FIELD_REPORTS, FORM_SCHEDULES } from "../src/store/seed/formSchedules.mjs";

const OWNER = "demo@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const FOREMAN = "frankie.foreman@velmora.test";

describe("project assignments and the schedules that rely on them", () => {
  const service = useService({ reset: false });
  const tokens = {};

  async function reset(now = "2026-03-11T18:00:00Z") {
    await service.request("POST", "/__control/reset", { body: { now } });
    for (const email of [OWNER, ADMIN, CREW, FOREMAN]) tokens[email] = await service.signIn(email);
  }
  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const idOf = (email) => service.store.findUserByEmail(email).id;
  const openProject = (businessId) =>
    service.store
      .table("projects")
      .where((project) => project.business_id === businessId && !project.archived_at && project.status !== "completed")
      .at(-1);
  const listOf = async (projectId) => (await call(ADMIN, "GET", `/field-notes/projects/${projectId}/assignments`)).json;

  it("lists everyone with active access to the project's business, and who is assigned", async () => {
    await reset();
    const roofing = openProject(2);
    const list = await listOf(roofing.id);
    const ids = new Set(list.map((entry) => entry.auth_user_id));
    const CASES = [
      // [e-mail, listed, why]
      [OWNER, true, "the owner reaches every business"],
      [CREW, true, "kept to Summit Roofing"],
      [FOREMAN, true, "works in both businesses"],
      ["rory.removed@velmora.test", false, "access removed"],
    ];
    for (const [email, listed, why] of CASES) assert.equal(ids.has(idOf(email)), listed, `${email}: ${why}`);
    const canyonOnly = service.store
      .usersOf(1)
      .find(
        (user) =>
          user.primary_business_id === 3 &&
          user.is_active &&
          user.role === "member" &&
          !user.is_foreman &&
          user.email.includes(".crew"),
      );
    assert.equal(ids.has(canyonOnly.id), false, "a worker of the other business only is not listed");
    assert.deepEqual(Object.keys(list[0]).sort(), ["assigned", "auth_user_id", "name"]);
    assert.ok(list.every((entry) => typeof entry.assigned === "boolean"));
    assert.equal((await call(CREW, "GET", `/field-notes/projects/${roofing.id}/assignments`)).status, 403);
  });

  it("lets only the owner replace the list, and refuses people without access in the validation shape", async () => {
    await reset();
    const roofing = openProject(2);
    const refused = await call(ADMIN, "PUT", `/field-notes/projects/${roofing.id}/assignments`, { auth_user_ids: [idOf(CREW)] });
    assert.equal(refused.status, 403);
    assert.match(refused.json.detail, /owner/);

    const outsider = await call(OWNER, "PUT", `/field-notes/projects/${roofing.id}/assignments`, {
      auth_user_ids: [idOf(CREW), idOf("rory.removed@velmora.test")],
    });
    assert.equal(outsider.status, 422);
    assert.deepEqual(
      outsider.json.detail.map((entry) => entry.loc),
      [["body", "auth_user_ids", 1]],
    );

    assert.equal(
      (await call(OWNER, "PUT", `/field-notes/projects/${roofing.id}/assignments`, { auth_user_ids: [idOf(CREW)] })).status,
      204,
    );
    const assigned = (await listOf(roofing.id)).filter((entry) => entry.assigned).map((entry) => entry.auth_user_id);
    assert.deepEqual(assigned, [idOf(CREW)]);
    assert.equal((await call(OWNER, "GET", `/field-notes/projects/999999/assignments`)).status, 404);
  });

  it("refuses a schedule for someone not on the project and makes one schedule per request key", async () => {
    await reset();
    const roofing = openProject(2);
    await call(OWNER, "PUT", `/field-notes/projects/${roofing.id}/assignments`, { auth_user_ids: [] });
    const walk = (await call(ADMIN, "GET", "/field-forms/templates?business_id=2")).json.find(
      (template) => template.title === "Site safety walk",
    );
    const body = {
      template_id: walk.id,
      project_id: roofing.id,
      assignee_auth_user_id: idOf(CREW),
      starts_on: "2026-03-11",
      required_days: null,
      request_key: "key-a",
    };
    const unassigned = await call(ADMIN, "POST", "/field-forms/schedules", body);
    assert.equal(unassigned.status, 422);
    assert.deepEqual(unassigned.json.detail[0].loc, ["body", "assignee_auth_user_id"]);

    await call(OWNER, "PUT", `/field-notes/projects/${roofing.id}/assignments`, { auth_user_ids: [idOf(CREW)] });
    const first = await call(ADMIN, "POST", "/field-forms/schedules", body);
    const repeated = await call(ADMIN, "POST", "/field-forms/schedules", body);
    assert.equal(first.status, 201);
    assert.equal(repeated.json.id, first.json.id);
    const other = await call(ADMIN, "POST", "/field-forms/schedules", { ...body, request_key: "key-b" });
    assert.notEqual(other.json.id, first.json.id, "a new key makes a new schedule");

    const offered = (await call(ADMIN, "GET", "/field-forms/templates?business_id=3")).json[0];
    const canyonForm = (await call(ADMIN, "POST", "/field-forms/templates?business_id=3", { ...offered, source_template_id: 0 }))
      .json;
    const foreign = await call(ADMIN, "POST", "/field-forms/schedules", {
      ...body,
      template_id: canyonForm.id,
      request_key: "key-c",
    });
    assert.equal(foreign.status, 404, "a form of another business");
  });

  it("brings the first reports due from the start date in the business's zone", async () => {
    // 06:30 UTC on Wednesday 2026-03-11 is already Wednesday in Denver but still Tuesday in Phoenix.
    /** @type {[now: string, businessId: number, startsOn: string, days: number[] | null, dueDates: string[]][]} */
    const CASES = [
      // [now, business, starts_on, required_days, due dates]
      ["2026-03-11T06:30:00Z", 2, "2026-03-09", [1, 3], ["2026-03-09", "2026-03-11"]],
      ["2026-03-11T06:30:00Z", 3, "2026-03-09", [1, 3], ["2026-03-09"]],
      ["2026-03-11T06:30:00Z", 3, "2026-03-09", null, ["2026-03-09", "2026-03-10"]], // Canyon works Monday to Saturday
      ["2026-03-11T18:00:00Z", 2, "2026-03-11", [0, 6], []],
      ["2026-03-11T18:00:00Z", 2, "2026-03-12", null, []],
      ["2026-03-14T18:00:00Z", 2, "2026-03-11", null, ["2026-03-11", "2026-03-12", "2026-03-13"]],
    ];
    for (const [now, businessId, startsOn, days, dueDates] of CASES) {
      await reset(now);
      const project = openProject(businessId);
      await call(OWNER, "PUT", `/field-notes/projects/${project.id}/assignments`, { auth_user_ids: [idOf(FOREMAN)] });
      let form = (await call(ADMIN, "GET", `/field-forms/templates?business_id=${businessId}`)).json.at(-1);
      if (form.id === 0)
        form = (await call(ADMIN, "POST", `/field-forms/templates?business_id=${businessId}`, { ...form, source_template_id: 0 }))
          .json;
      await call(ADMIN, "PUT", `/field-forms/templates/${form.id}`, { ...form, required_days: null });
      const made = await call(ADMIN, "POST", "/field-forms/schedules", {
        template_id: form.id,
        project_id: project.id,
        assignee_auth_user_id: idOf(FOREMAN),
        starts_on: startsOn,
        required_days: days,
        request_key: `due-${now}-${businessId}-${startsOn}`,
      });
      assert.equal(made.status, 201, JSON.stringify(made.json));
      const schedule = service.store
        .table(FORM_SCHEDULES)
        .where((entry) => entry.request_key === `due-${now}-${businessId}-${startsOn}`)[0];
      const due = service.store
        .table(FIELD_REPORTS)
        .where((report) => report.schedule_id === schedule.id)
        .map((report) => report.due_date);
      assert.deepEqual(due, dueDates, `${now} business ${businessId} from ${startsOn} on ${JSON.stringify(days)}`);
      const availability = (await call(FOREMAN, "GET", "/field-forms/availability")).json.assignments;
      assert.ok(
        availability.some((entry) => entry.project_id === project.id),
        "the availability follows at once",
      );
    }
  });
});
