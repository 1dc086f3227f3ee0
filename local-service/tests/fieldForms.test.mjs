// Field forms: pending reports made from schedules, exact paging, saving with
// versions, submission rules, photo uploads (limits, JPEG check, one photo per
// request key) and the role rules.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import {
  bringSchedulesUpToDate,
  requiredDates,
  requiredDaysOf,
  FIELD_REPORTS,
  FORM_SCHEDULES,
} from "../src/store/seed/formSchedules.mjs";
import { addDays, dateInZone, resolveZone } from "../src/shared/dates.mjs";
import { blockJpeg, jpegFrameSize } from "../src/shared/jpeg.mjs";

const FORMS_MEMBER = "frankie.foreman@velmora.test";
const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";
const HARBOR_MEMBER = "crew1@harborline.test";
const PREFIX = "data:image/jpeg;base64,";
const photoUrl = (width = 64, height = 48) =>
  PREFIX + blockJpeg(width, height, (x, y) => [x * 20, y * 20, 90]).toString("base64");

describe("which days a schedule makes reports for", () => {
  it("takes today's date in the business zone, across midnight and daylight-saving changes", () => {
    const CASES = [
      // [zone, instant, date]
      ["America/Denver", "2026-03-08T08:30:00Z", "2026-03-08"], // 01:30 MST, the morning clocks go forward
      ["America/Denver", "2026-03-08T06:59:00Z", "2026-03-07"],
      ["America/Denver", "2026-11-01T07:30:00Z", "2026-11-01"], // 01:30 MDT, the night clocks go back
      ["America/Denver", "2026-11-02T06:59:00Z", "2026-11-01"], // 23:59 MST
      ["America/Phoenix", "2026-07-01T06:59:00Z", "2026-06-30"], // no daylight saving: still UTC−7
      ["Pacific/Auckland", "2026-12-31T11:00:00Z", "2027-01-01"],
      ["Not/AZone", "2026-03-08T06:59:00Z", "2026-03-07"], // unknown zones count as Denver
      [undefined, "2026-03-08T07:00:00Z", "2026-03-08"],
    ];
    for (const [zone, instant, date] of CASES)
      assert.equal(dateInZone(new Date(instant), resolveZone(zone)), date, `${zone} ${instant}`);
  });

  it("lists each required weekday once, whatever the clock change in between", () => {
    // The US week of 2026-03-08 (clocks forward on Sunday) and of 2026-11-01 (back on Sunday).
    assert.deepEqual(requiredDates("2026-03-06", "2026-03-13", [1, 3, 5]), [
      "2026-03-06",
      "2026-03-09",
      "2026-03-11",
      "2026-03-13",
    ]);
    assert.deepEqual(requiredDates("2026-10-30", "2026-11-03", [0, 1, 2, 3, 4, 5, 6]), [
      "2026-10-30",
      "2026-10-31",
      "2026-11-01",
      "2026-11-02",
      "2026-11-03",
    ]);
    assert.deepEqual(requiredDates("2026-03-10", "2026-03-09", [1, 2]), []);
    assert.equal(addDays("2026-03-07", 1), "2026-03-08");
  });

  it("follows the schedule's days, else the form's, else the business's work days", () => {
    const business = { work_days: [1, 2, 3, 4, 5, 6] };
    const CASES = [
      [{ required_days: [2, 4] }, { required_days: [1] }, [2, 4]],
      [{ required_days: null }, { required_days: [5, 1, 1] }, [1, 5]],
      [{ required_days: [] }, { required_days: null }, [1, 2, 3, 4, 5, 6]],
      [{ required_days: null }, null, [1, 2, 3, 4, 5, 6]],
    ];
    for (const [schedule, template, days] of CASES) assert.deepEqual(requiredDaysOf(schedule, template, business), days);
    assert.deepEqual(requiredDaysOf({}, null, { work_days: [9] }), [1, 2, 3, 4, 5], "unusable work days give Monday to Friday");
  });
});

describe("field forms service", () => {
  const service = useService({
    now: "2026-03-11T18:00:00Z",
    signIn: [FORMS_MEMBER, ADMIN, CREW, HARBOR_MEMBER, "demo@velmora.test"],
  });
  const { tokens } = service;
  const call = (email, method, path, body) => service.request(method, path, { token: tokens[email], body });
  const pendingOf = async (email, query = "business_id=2") =>
    (await call(email, "GET", `/field-forms/reports?${query}&status=pending&limit=1000`)).json;
  const firstPendingReport = async () =>
    (await pendingOf(FORMS_MEMBER)).find(
      (report) => report.template_id !== null && report.definition.fields.every((field) => field.type === "textarea"),
    );

  it("makes the reports that came due when the work days change, and keeps those already made", async () => {
    const { store } = service;
    const customer = store.customers.get(1);
    const schedule = store.table(FORM_SCHEDULES).where((entry) => entry.customer_id === 1)[0];
    const dueDates = () =>
      store
        .table(FIELD_REPORTS)
        .where((report) => report.schedule_id === schedule.id)
        .map((report) => report.due_date);
    const before = dueDates();
    assert.equal(before.at(-1), "2026-03-11", "up to today in Denver");
    assert.ok(
      before.every((date) => ![0, 6].includes(new Date(`${date}T12:00:00Z`).getUTCDay())),
      "Monday to Friday only",
    );
    store.table("businesses").get(2).work_days = [6];
    await service.request("PUT", "/__control/clock", { body: { now: "2026-03-16T18:00:00Z" } });
    bringSchedulesUpToDate(store, customer);
    assert.deepEqual(dueDates(), [...before, "2026-03-14"], "only Saturday is added; made reports stay");
  });

  it("pages pending reports by the limit, submitted ones by 100 and photos by 50, newest photo first", async () => {
    await service.request("POST", "/__control/grow", { body: { count: 1500, customer_id: 1 } });
    const pending = await pendingOf(ADMIN);
    assert.equal(pending.length, 1000);
    assert.ok(
      pending.every((report, index) => index === 0 || pending[index - 1].due_date <= report.due_date),
      "oldest due first",
    );
    const rest = (await call(ADMIN, "GET", "/field-forms/reports?business_id=2&status=pending&limit=1000&offset=1000")).json;
    assert.ok(rest.length > 500 && rest.length < 1000);
    assert.equal((await call(ADMIN, "GET", "/field-forms/reports?business_id=2&status=pending&limit=1001")).status, 422);

    const projectId = service.store.table(FORM_SCHEDULES).where((entry) => entry.customer_id === 1)[0].project_id;
    for (let index = 0; index < 90; index += 1) {
      service.store.table(FIELD_REPORTS).insert({
        ...service.store.table(FIELD_REPORTS).where((report) => report.project_id === projectId)[0],
        id: undefined,
        status: "submitted",
        submitted_at: `2026-01-01T00:${String(index % 60).padStart(2, "0")}:00Z`,
      });
    }
    const submitted = (await call(ADMIN, "GET", `/field-forms/reports?project_id=${projectId}&status=submitted&offset=0`)).json;
    assert.equal(submitted.length, 100);
    assert.ok(
      submitted.every((report, index) => index === 0 || submitted[index - 1].submitted_at >= report.submitted_at),
      "newest submission first",
    );
    assert.ok(
      (await call(ADMIN, "GET", `/field-forms/reports?project_id=${projectId}&status=submitted&offset=100`)).json.length > 0,
    );

    const seeded = service.store.table("report-photos").where((photo) => photo.project_id === projectId);
    for (let index = 0; index < 60; index += 1)
      service.store.table("report-photos").insert({
        ...seeded[index % seeded.length],
        id: undefined,
        created_at: `2025-12-01T10:${String(index).padStart(2, "0")}:00Z`,
      });
    const photos = (await call(CREW, "GET", `/field-forms/projects/${projectId}/photos?offset=0`)).json;
    assert.equal(photos.length, 50);
    assert.ok(photos.every((photo, index) => index === 0 || photos[index - 1].created_at >= photo.created_at));
    assert.deepEqual(Object.keys(photos[0]).sort(), ["caption", "created_at", "id", "media_type", "project_id", "report_id"]);
    const onePhoto = photos[0];
    const ofReport = (
      await call(CREW, "GET", `/field-forms/projects/${projectId}/photos?offset=0&report_id=${onePhoto.report_id}`)
    ).json;
    assert.ok(ofReport.length >= 1 && ofReport.every((photo) => photo.report_id === onePhoto.report_id));
    assert.equal(
      (await call(CREW, "GET", `/field-forms/projects/${projectId}/photos?offset=100`)).json.length,
      seeded.length + 60 - 100,
    );
  });

  it("saves with a version check and refuses a submission without photos or with unanswered fields", async () => {
    const report = await firstPendingReport();
    const path = `/field-forms/reports/${report.id}`;
    const draft = await call(FORMS_MEMBER, "PUT", path, {
      version: report.version,
      answers: { work_completed: "Framing <b>done</b>\nSecond line" },
      submit: false,
    });
    assert.equal(draft.status, 200);
    assert.equal(draft.json.answers.work_completed, "Framing <b>done</b>\nSecond line");
    assert.equal(draft.json.version, report.version + 1);

    const stale = await call(FORMS_MEMBER, "PUT", path, { version: report.version, answers: {}, submit: false });
    assert.equal(stale.status, 409);
    assert.match(stale.json.detail, /saved elsewhere/);

    const noPhoto = await call(FORMS_MEMBER, "PUT", path, {
      version: draft.json.version,
      answers: draft.json.answers,
      submit: true,
    });
    assert.equal(noPhoto.status, 422);
    assert.deepEqual(
      noPhoto.json.detail.map((entry) => entry.loc.at(-1)),
      [
        "Crew and subcontractors on site",
        "Materials used or needed",
        "Delays, safety concerns or decisions needed",
        "Plan for the next workday",
        "photos",
      ],
    );

    const wrongType = await call(FORMS_MEMBER, "PUT", path, {
      version: draft.json.version,
      answers: { work_completed: true, unknown: "x" },
      submit: false,
    });
    assert.equal(wrongType.status, 422);
    assert.equal(wrongType.json.detail.length, 2);

    assert.equal(
      (await call(FORMS_MEMBER, "POST", `${path}/photos`, { file_url: photoUrl(), caption: "", request_key: "photo-key-1" }))
        .status,
      201,
    );
    const answers = Object.fromEntries(report.definition.fields.map((field) => [field.id, `About ${field.id}`]));
    const submitted = await call(FORMS_MEMBER, "PUT", path, { version: draft.json.version, answers, submit: true });
    assert.equal(submitted.status, 200);
    assert.equal(submitted.json.status, "submitted");
    assert.equal(submitted.json.submitter_name, "Frankie Foreman");
    assert.equal(
      (await call(FORMS_MEMBER, "PUT", path, { version: submitted.json.version, answers, submit: false })).status,
      409,
    );
    const history = service.store.table("timeline-events").where((event) => event.summary.startsWith("Field report submitted"));
    assert.equal(history.length, 1);
  });

  it("takes a JPEG data URL up to 7,000,000 characters and stores one photo per request key", async () => {
    const report = await firstPendingReport();
    const path = `/field-forms/reports/${report.id}/photos`;
    /** @type {[fileUrl: string, status: number][]} */
    const CASES = [
      ["data:image/png;base64,iVBORw0KGgo=", 422],
      [PREFIX + Buffer.from("not a jpeg at all").toString("base64"), 422],
      [PREFIX + "!!!!", 422],
      [PREFIX + "A".repeat(7_000_000 - PREFIX.length + 4), 422],
    ];
    for (const [fileUrl, status] of CASES) {
      const answer = await call(FORMS_MEMBER, "POST", path, {
        file_url: fileUrl,
        caption: "",
        request_key: `k-${fileUrl.length}`,
      });
      assert.equal(answer.status, status, fileUrl.slice(0, 40));
      assert.equal(answer.json.detail[0].loc.at(-1), "file_url");
    }
    // The largest accepted body passes the size limit (and fails only as a damaged JPEG).
    const largest = await call(FORMS_MEMBER, "POST", path, {
      file_url: PREFIX + "A".repeat(6_999_976),
      caption: "x".repeat(500),
      request_key: "k-big",
    });
    assert.equal(largest.status, 422);
    assert.match(largest.json.detail[0].msg, /not a readable JPEG/);

    const body = {
      file_url: photoUrl(320, 240),
      caption: "  Ridge <b>vent</b>  ",
      request_key: "5d7b3c1e-0000-4000-8000-000000000001",
    };
    await service.request("POST", "/__control/faults", { body: { path: `/api/v1${path}`, method: "POST", mode: "drop" } });
    await assert.rejects(call(FORMS_MEMBER, "POST", path, body), "the first answer is lost");
    const retried = await call(FORMS_MEMBER, "POST", path, body);
    assert.equal(retried.status, 201);
    assert.equal(retried.json.caption, "Ridge <b>vent</b>");
    const stored = service.store.table("report-photos").where((photo) => photo.request_key === body.request_key);
    assert.equal(stored.length, 1, "the retry is the same photo");
    assert.equal(retried.json.id, stored[0].id);

    const download = await fetch(`${service.origin}/api/v1/field-forms/photos/${retried.json.id}/download`, {
      headers: { Authorization: `Bearer ${tokens[CREW]}` },
    });
    assert.equal(download.status, 200);
    assert.equal(download.headers.get("content-type"), "image/jpeg");
    assert.deepEqual(jpegFrameSize(Buffer.from(await download.arrayBuffer())), { width: 320, height: 240 });
  });

  it("keeps reports to their assignee and managers, forms to administrators, and completed projects read-only", async () => {
    const report = await firstPendingReport();
    assert.equal(
      (await call(HARBOR_MEMBER, "PUT", `/field-forms/reports/${report.id}`, { version: 1, answers: {} })).status,
      404,
    );
    const crew = await call(CREW, "GET", "/field-forms/reports?business_id=2&status=pending");
    assert.equal(crew.status, 403);
    assert.ok(crew.json.detail);
    await service.testRoute("PUT", "/accounts/permissions", { email: CREW, permissions: ["forms"] });
    assert.deepEqual(await pendingOf(CREW), [], "another employee's reports stay hidden");
    assert.equal(
      (await call(CREW, "PUT", `/field-forms/reports/${report.id}`, { version: report.version, answers: {} })).status,
      404,
    );
    assert.ok(
      (await pendingOf(ADMIN)).some((entry) => entry.id === report.id),
      "administrators see every report",
    );
    assert.ok((await pendingOf(FORMS_MEMBER)).every((entry) => entry.assignee_id === "usr_demo_foreman"));

    const refusedTemplates = await call(FORMS_MEMBER, "GET", "/field-forms/templates?business_id=2");
    assert.equal(refusedTemplates.status, 403);
    assert.equal(refusedTemplates.json.detail, "Only an owner or administrator can manage forms.");

    const completed = service.store
      .table("projects")
      .where((project) => project.customer_id === 1 && project.status === "completed")
      .map((project) => project.id);
    const closed = (await pendingOf(FORMS_MEMBER)).find((entry) => completed.includes(entry.project_id));
    const refused = await call(FORMS_MEMBER, "PUT", `/field-forms/reports/${closed.id}`, {
      version: closed.version,
      answers: {},
    });
    assert.equal(refused.status, 403);
    assert.match(refused.json.detail, /read-only/);
  });

  it("offers the end-of-day form until it is stored, and refuses stale form changes with 409", async () => {
    const canyon = (await call(ADMIN, "GET", "/field-forms/templates?business_id=3")).json;
    assert.equal(canyon[0].id, 0);
    assert.equal(canyon[0].title, "End-of-day report");
    const { id: _id, ...offered } = canyon[0];
    assert.equal(
      (await call(ADMIN, "POST", "/field-forms/templates?business_id=3", { ...offered, source_template_id: 0, version: 99 }))
        .status,
      409,
    );
    assert.equal(
      (await call(ADMIN, "POST", "/field-forms/templates?business_id=3", { ...offered, source_template_id: 0 })).status,
      201,
    );
    const stored = (await call(ADMIN, "GET", "/field-forms/templates?business_id=3")).json;
    assert.ok(
      stored.every((template) => template.id !== 0),
      "the offered entry gives way to the stored copy",
    );
    const again = await call(ADMIN, "POST", "/field-forms/templates?business_id=3", { ...offered, source_template_id: 0 });
    assert.equal(again.status, 409);
    assert.ok(again.json.detail);

    const template = stored.find((entry) => entry.title === "End-of-day report");
    const renamed = await call(ADMIN, "PUT", `/field-forms/templates/${template.id}`, { ...template, title: "Evening report" });
    assert.equal(renamed.status, 200);
    const stale = await call(ADMIN, "PUT", `/field-forms/templates/${template.id}`, { ...template, title: "Lost edit" });
    assert.equal(stale.status, 409);
    assert.match(stale.json.detail, /changed by someone else/);
    assert.equal(
      (await call(ADMIN, "DELETE", `/field-forms/templates/${template.id}?business_id=3&version=${template.version}`)).status,
      409,
    );
    assert.equal(
      (await call(ADMIN, "DELETE", `/field-forms/templates/${template.id}?business_id=3&version=${renamed.json.version}`)).status,
      204,
    );
  });

  it("makes a schedule once per request key, brings its reports due and follows it in the availability", async () => {
    const walk = (await call(ADMIN, "GET", "/field-forms/templates?business_id=2")).json.find(
      (template) => template.title === "Site safety walk",
    );
    const project = service.store
      .table("projects")
      .where((entry) => entry.business_id === 2 && !entry.archived_at && entry.status !== "completed")
      .at(-1);
    const body = {
      template_id: walk.id,
      project_id: project.id,
      assignee_auth_user_id: "usr_demo_crew",
      starts_on: "2026-03-09",
      required_days: [1, 3],
      request_key: "schedule-key-1",
    };
    // Only someone on the project can be given its forms.
    await call("demo@velmora.test", "PUT", `/field-notes/projects/${project.id}/assignments`, {
      auth_user_ids: ["usr_demo_crew"],
    });
    assert.equal((await call(FORMS_MEMBER, "POST", "/field-forms/schedules", body)).status, 403);
    assert.equal((await call(ADMIN, "POST", "/field-forms/schedules", body)).status, 201);
    assert.equal((await call(ADMIN, "POST", "/field-forms/schedules", body)).status, 201);
    const schedules = (await call(ADMIN, "GET", `/field-forms/schedules?business_id=2&project_id=${project.id}`)).json;
    assert.equal(schedules.length, 1);
    assert.equal(schedules[0].assignee_name, "Casey Crew");
    await service.testRoute("PUT", "/accounts/permissions", { email: CREW, permissions: ["forms"] });
    assert.deepEqual(
      (await pendingOf(CREW)).map((report) => report.due_date),
      ["2026-03-09", "2026-03-11"],
    );
    assert.deepEqual((await call(CREW, "GET", "/field-forms/availability")).json, {
      assignments: [{ business_id: 2, project_id: project.id }],
    });
  });
});
