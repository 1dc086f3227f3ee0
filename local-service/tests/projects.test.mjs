import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";

describe("stand-in: projects, templates and subcontractor assignment", () => {
  const service = useService({ signIn: [OWNER, CREW] });
  const { tokens } = service;

  const call = (method, path, body, token = tokens[OWNER]) => service.request(method, path, { token, body });
  const projectsOf = async (query = "") => (await call("GET", `/field-notes/projects${query}`)).json;

  it("lists by workspace scope and archive switch", async () => {
    const active = await projectsOf();
    const everything = await projectsOf("?include_archived=true");
    const business2 = await projectsOf("?business_id=2");
    assert.ok(active.length >= 24);
    assert.ok(active.every((project) => project.archived_at === null));
    assert.ok(everything.some((project) => project.archived_at !== null));
    assert.ok(business2.length >= 10 && business2.every((project) => project.business_id === 2));
    assert.ok(
      business2.some((project) => project.project_type === "contract") &&
        business2.some((project) => project.status === "completed"),
    );
    assert.equal((await call("GET", "/field-notes/projects?business_id=99")).status, 404);

    const archivedId = everything.find((project) => project.archived_at).id;
    const items = (await call("GET", "/field-notes")).json;
    const allItems = (await call("GET", "/field-notes?include_archived=true")).json;
    assert.ok(!items.some((item) => item.project_id === archivedId));
    assert.ok(allItems.some((item) => item.project_id === archivedId));
    assert.ok(
      items.some((item) => item.project_id === null),
      "legacy items without a project",
    );
    assert.ok(
      items.some((item) => typeof item.estimated_hours === "string"),
      "hours as decimal text",
    );
    const sections = (await call("GET", "/field-notes/sections")).json;
    assert.ok(sections.some((section) => section.category.startsWith("custom_")));
    assert.ok(sections.some((section) => section.is_visible === false));
  });

  it("validates creates and changes with the 422 shape", async () => {
    const cases = [
      [{ business_id: 2, name: "  ", project_type: "service" }, ["body", "name"], "missing"],
      [{ business_id: 2, name: "x".repeat(256), project_type: "service" }, ["body", "name"], "string_too_long"],
      [{ business_id: 2, name: "Deck", project_type: "barn" }, ["body", "project_type"], "literal_error"],
      [{ business_id: "2", name: "Deck", project_type: "service" }, ["body", "business_id"], "int_type"],
    ];
    for (const [body, loc, type] of cases) {
      const answer = await call("POST", "/field-notes/projects", body);
      assert.equal(answer.status, 422, JSON.stringify(body));
      assert.deepEqual(answer.json.detail[0].loc, loc);
      assert.equal(answer.json.detail[0].type, type);
    }
    const created = await call("POST", "/field-notes/projects", { business_id: 3, name: " Porch ", project_type: "contract" });
    assert.equal(created.status, 201);
    assert.equal(created.json.name, "Porch");
    const renamed = await call("PATCH", `/field-notes/projects/${created.json.id}`, {
      name: "Back Porch",
      project_type: "service",
    });
    assert.deepEqual([renamed.json.name, renamed.json.project_type], ["Back Porch", "service"]);
    assert.equal((await call("PATCH", "/field-notes/projects/999999", { name: "x" })).status, 404);
  });

  it("archives, restores and deletes with the deletion impact, refusing a blocked deletion", async () => {
    const [project] = await projectsOf("?business_id=2");
    const impact = (await call("GET", `/field-notes/projects/${project.id}/deletion-impact`)).json;
    assert.equal(impact.can_delete, true);
    assert.ok(impact.project_items > 0);
    assert.equal((await call("DELETE", `/field-notes/projects/${project.id}`)).status, 204);
    assert.ok(!(await projectsOf()).some((entry) => entry.id === project.id));
    const restored = await call("POST", `/field-notes/projects/${project.id}/restore`);
    assert.equal(restored.json.archived_at, null);
    assert.equal((await call("DELETE", `/field-notes/projects/${project.id}/hard-delete`)).status, 204);
    assert.ok(!(await projectsOf("?include_archived=true")).some((entry) => entry.id === project.id));
    assert.ok(!(await call("GET", "/field-notes?include_archived=true")).json.some((item) => item.project_id === project.id));

    let blocked = null;
    for (const candidate of await projectsOf()) {
      const answer = (await call("GET", `/field-notes/projects/${candidate.id}/deletion-impact`)).json;
      if (!answer.can_delete) blocked = { candidate, answer };
    }
    assert.ok(blocked, "a seeded project whose deletion is blocked");
    assert.ok(blocked.answer.blocked_reason);
    assert.equal((await call("DELETE", `/field-notes/projects/${blocked.candidate.id}/hard-delete`)).status, 409);
  });

  it("seeds a project linked to live events in its owner's Google calendar, whose links a client stores back", async () => {
    const linked = (await projectsOf()).find((project) => project.business_id === 2 && project.calendar_sync_state);
    const state = JSON.parse(linked.calendar_sync_state);
    assert.deepEqual(
      Object.keys(state).map((key) => key.replace(/:velmora-calendar.*$/, "")),
      ["start_date", "deleted_item:calendar_cleanup"],
    );
    assert.equal(state[Object.keys(state)[1]].error, "Google Calendar did not answer.");
    const item = (await call("GET", "/field-notes")).json.find((entry) => entry.project_id === linked.id && entry.apple_event_id);
    const decode = (id) => JSON.parse(decodeURIComponent(id.slice("velmora-calendar:v1:".length)));
    assert.deepEqual(decode(item.apple_calendar_id), { provider: "google", id: "primary" });
    const events = (await service.testRoute("GET", "/calendar-providers/google/events?email=demo@velmora.test")).json.events;
    for (const id of [item.apple_event_id, ...Object.values(state).map((entry) => entry.externalEventId)]) {
      const { id: externalId, calendarId } = decode(id);
      assert.ok(
        events.some((event) => event.external_id === externalId && event.calendar_id === calendarId && event.made_by_velmora),
      );
    }
    // The owner reaches them as events VELMORA made: an update finds them, a delete removes them.
    const { id: externalId } = decode(item.apple_event_id);
    const removed = await call("DELETE", `/calendar/synchronization/google/events/${externalId}?calendar_id=primary`);
    assert.deepEqual(removed.json, { deleted: true, missing: false });

    const links = {
      apple_event_id: null,
      apple_calendar_id: null,
      calendar_synced_at: null,
      calendar_sync_error: null,
      calendar_sync_hash: null,
    };
    assert.equal((await call("PATCH", `/field-notes/${item.id}`, links)).status, 200);
    const saved = await call("PATCH", `/field-notes/projects/${linked.id}`, {
      calendar_sync_state: null,
      calendar_synced_at: null,
    });
    assert.equal(saved.status, 200);
    assert.equal(saved.json.calendar_sync_state, null);
    const after = (await call("GET", "/field-notes")).json.find((entry) => entry.id === item.id);
    assert.deepEqual(Object.fromEntries(Object.keys(links).map((key) => [key, after[key]])), links);
  });

  it("refuses every project write of a member while letting the member read", async () => {
    const [project] = await projectsOf("?business_id=2");
    assert.equal((await call("GET", "/field-notes/projects", undefined, tokens[CREW])).status, 200);
    const writes = [
      ["POST", "/field-notes/projects", { business_id: 2, name: "Mine", project_type: "service" }],
      ["PATCH", `/field-notes/projects/${project.id}`, { name: "Mine" }],
      ["DELETE", `/field-notes/projects/${project.id}`],
      ["DELETE", `/field-notes/projects/${project.id}/hard-delete`],
      ["POST", `/field-notes/projects/${project.id}/restore`],
      ["POST", "/project-templates/from-project", { project_id: project.id, name: "T" }],
      ["PUT", `/subcontractors/project/${project.id}`, { subcontractor_ids: [] }],
    ];
    for (const [method, path, body] of writes) {
      assert.equal((await call(method, path, body, tokens[CREW])).status, 403, `${method} ${path}`);
    }
    assert.equal((await call("GET", "/field-notes/projects")).json.find((entry) => entry.id === project.id).name, project.name);
  });

  it("makes projects from templates and templates from projects", async () => {
    const templates = (await call("GET", "/project-templates?business_id=2")).json;
    assert.ok(templates.some((template) => template.is_system));
    assert.ok(!templates.some((template) => template.archived_at));
    assert.ok(
      (await call("GET", "/project-templates?business_id=2&include_archived=true")).json.some((template) => template.archived_at),
    );
    const template = templates.find((entry) => !entry.is_system);
    const created = await call("POST", `/project-templates/${template.id}/create-project`, { name: "New Reroof" });
    assert.equal(created.status, 201);
    assert.equal(created.json.business_id, 2);
    const items = (await call("GET", "/field-notes?business_id=2")).json.filter((item) => item.project_id === created.json.id);
    assert.deepEqual(
      items.map((item) => item.title).sort(),
      template.sections.flatMap((section) => section.tasks.map((task) => task.title)).sort(),
    );
    const saved = await call("POST", "/project-templates/from-project", { project_id: created.json.id, name: "Copied" });
    assert.equal(saved.status, 201);
    assert.equal(saved.json.sections.flatMap((section) => section.tasks).length, items.length);
  });

  it("assigns only active subcontractors of the project's business", async () => {
    const [project] = (await projectsOf("?business_id=2")).filter((entry) => entry.project_type === "service");
    const own = (await call("GET", "/subcontractors?business_id=2&include_archived=true")).json;
    const other = (await call("GET", "/subcontractors?business_id=3")).json;
    const active = own.filter((entry) => !entry.is_archived);
    const archived = own.find((entry) => entry.is_archived);
    assert.ok(archived && other.length > 0);
    assert.equal(
      (await call("PUT", `/subcontractors/project/${project.id}`, { subcontractor_ids: [active[0].id, active[1].id] })).status,
      204,
    );
    assert.deepEqual(
      (await call("GET", `/subcontractors/project/${project.id}`)).json.map((entry) => entry.id),
      [active[0].id, active[1].id],
    );
    for (const refused of [archived.id, other[0].id, 999999]) {
      assert.equal((await call("PUT", `/subcontractors/project/${project.id}`, { subcontractor_ids: [refused] })).status, 422);
    }
    assert.equal((await call("PUT", `/subcontractors/project/${project.id}`, { subcontractor_ids: [] })).status, 204);
    assert.deepEqual((await call("GET", `/subcontractors/project/${project.id}`)).json, []);
  });

  it("keeps every customer's projects to itself", async () => {
    const other = await service.signIn("owner@harborline.test");
    const [ours] = await projectsOf("?business_id=2");
    const theirs = (await call("GET", "/field-notes/projects", undefined, other)).json;
    assert.ok(theirs.length > 0 && !theirs.some((project) => project.business_id === 2));
    const cases = [
      ["GET", "/field-notes/projects?business_id=2", undefined, 404],
      ["PATCH", `/field-notes/projects/${ours.id}`, { name: "Taken" }, 404],
      ["DELETE", `/field-notes/projects/${ours.id}`, undefined, 404],
      ["GET", `/subcontractors/project/${ours.id}`, undefined, 404],
      ["POST", "/field-notes/projects", { business_id: 2, name: "Mine", project_type: "service" }, 404],
      ["POST", "/project-templates/from-project", { project_id: ours.id, name: "Mine" }, 404],
    ];
    for (const [method, path, body, status] of cases)
      assert.equal((await call(method, path, body, other)).status, status, `${method} ${path}`);
    const ownSubcontractor = (await call("GET", "/subcontractors?business_id=2")).json[0];
    const theirProject = theirs.find((project) => !project.archived_at);
    assert.equal(
      (await call("PUT", `/subcontractors/project/${theirProject.id}`, { subcontractor_ids: [ownSubcontractor.id] }, other))
        .status,
      422,
    );
    assert.equal((await call("GET", "/field-notes/projects")).json.find((project) => project.id === ours.id).name, ours.name);
  });

  it("loads projects and items over new businesses for measurements", async () => {
    const { status, json } = await service.testRoute("POST", "/projects/load", {
      businesses: 2,
      projects: 10,
      items: 100,
      primary: true,
    });
    assert.equal(status, 200);
    const lists = await Promise.all(
      json.business_ids.map((id) => call("GET", `/field-notes?business_id=${id}&include_archived=true`)),
    );
    assert.deepEqual(
      lists.map((list) => list.json.length),
      [50, 50],
    );
    assert.equal((await call("GET", "/businesses")).json.primary_business_id, json.business_ids[0]);
  });

  it("grows the primary business's projects and items for measurements", async () => {
    const primary = (await call("GET", "/businesses")).json.primary_business_id;
    const before = (await projectsOf(`?business_id=${primary}&include_archived=true`)).length;
    const { status, json } = await service.testRoute("POST", "/projects/grow", { count: 40, items: 200 });
    assert.equal(status, 200);
    assert.equal(json.business_id, primary);
    const after = await projectsOf(`?business_id=${primary}&include_archived=true`);
    assert.equal(after.length, before + 40);
    assert.equal(json.projects, after.length);
    const grownIds = new Set(after.slice(-40).map((project) => project.id));
    const items = (await call("GET", `/field-notes?business_id=${primary}&include_archived=true`)).json;
    assert.equal(items.filter((item) => grownIds.has(item.project_id)).length, 200);
    assert.equal((await service.testRoute("POST", "/projects/grow", { count: 1, customer_id: 9999 })).status, 404);
  });

  it("keeps JSON bodies in the test request log and a history event of each change", async () => {
    const [project] = await projectsOf("?business_id=2");
    await call("PATCH", `/field-notes/projects/${project.id}`, { name: "Logged" });
    const log = (await call("GET", `/__control/requests?path=/api/v1/field-notes/projects/${project.id}`)).json;
    assert.deepEqual(log.at(-1).body, { name: "Logged" });
    const events = service.store
      .table("timeline-events")
      .where((event) => event.object_type === "project" && event.object_id === project.id);
    assert.equal(events.at(-1).summary, "Project updated: Logged");
  });
});
