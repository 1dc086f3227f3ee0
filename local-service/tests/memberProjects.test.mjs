import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { isAssigned } from "../src/store/seed/projectMembers.mjs";
import { businessAccessOf } from "../src/store/seed/workforce.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";
const FOREMAN = "frankie.foreman@velmora.test";

describe("stand-in: a member's projects", () => {
  const service = useService({ signIn: [OWNER, CREW, FOREMAN] });
  const { tokens } = service;
  const call = (method, path, body, token = tokens[CREW]) => service.request(method, path, { token, body });

  it("lists only the assigned projects, of the businesses the member may use, with their items and sections", async () => {
    /** @type {[email: string, businesses: number[]][]} */
    const MEMBERS = [
      [CREW, [2]],
      [FOREMAN, [2, 3]],
    ];
    const all = (await call("GET", "/field-notes/projects", undefined, tokens[OWNER])).json;
    for (const [email, businesses] of MEMBERS) {
      const mine = (await call("GET", "/field-notes/projects", undefined, tokens[email])).json;
      assert.ok(mine.length > 0 && mine.length < all.length, email);
      assert.deepEqual([...new Set(mine.map((project) => project.business_id))].sort(), businesses, email);
      assert.ok(
        mine.some((project) => project.status === "completed"),
        email,
      );
      const ids = new Set(mine.map((project) => project.id));
      const items = (await call("GET", "/field-notes", undefined, tokens[email])).json;
      assert.ok(items.length > 0 && items.every((item) => ids.has(item.project_id)), email);
      const sections = (await call("GET", "/field-notes/sections", undefined, tokens[email])).json;
      assert.ok(
        sections.every((section) => ids.has(section.project_id)),
        email,
      );
      const archived = (await call("GET", "/field-notes/projects?include_archived=true", undefined, tokens[email])).json.filter(
        (project) => project.archived_at,
      );
      assert.equal(archived.length, businesses.length, `${email}: one archived project per business`);
    }
  });

  it("lists exactly the assigned projects of the member's businesses, and only their items and sections", async () => {
    const { store } = service;
    const crew = store.findUserByEmail(CREW);
    // The businesses given to the member, and the personal entry.
    const personal = store
      .table("businesses")
      .where((business) => business.customer_id === crew.customer_id && business.is_personal);
    const ownBusinesses = new Set([
      ...businessAccessOf(store, crew, []).business_ids,
      ...personal.map((business) => business.id),
    ]);
    const seen = (project) => ownBusinesses.has(project.business_id) && isAssigned(store, project.id, crew.id);
    const ids = async (path, token) => (await call("GET", path, undefined, token)).json.map((project) => project.id);
    for (const path of ["/field-notes/projects", "/field-notes/projects?include_archived=true"]) {
      const all = (await call("GET", path, undefined, tokens[OWNER])).json;
      const mine = await ids(path);
      assert.ok(mine.length > 0 && mine.length < all.length, path);
      assert.deepEqual(
        mine,
        all.filter(seen).map((project) => project.id),
        path,
      );
    }
    const mine = (await call("GET", "/field-notes/projects")).json;
    assert.ok(mine.some((project) => project.status === "completed"));
    const visible = new Set(mine.map((project) => project.id));
    const items = (await call("GET", "/field-notes")).json;
    assert.ok(items.length > 0 && items.every((item) => visible.has(item.project_id)));
    assert.ok((await call("GET", "/field-notes/sections")).json.every((section) => visible.has(section.project_id)));
  });

  it("records status, actual hours and notes on an own task, and refuses everything else", async () => {
    const projects = (await call("GET", "/field-notes/projects")).json;
    const open = projects.find((project) => project.status !== "completed");
    const completed = projects.find((project) => project.status === "completed");
    const items = (await call("GET", "/field-notes?include_archived=true")).json;
    const task = items.find((item) => item.project_id === open.id && item.category === "project_tasks");
    const material = items.find((item) => item.project_id === open.id && item.category !== "project_tasks");
    const closedTask = items.find((item) => item.project_id === completed.id && item.category === "project_tasks");
    const foreign = (await call("GET", "/field-notes", undefined, tokens[OWNER])).json.find(
      (item) => item.category === "project_tasks" && !projects.some((project) => project.id === item.project_id),
    );

    const saved = await call("PATCH", `/field-notes/${task.id}`, {
      task_status: "completed",
      actual_hours: 2.37,
      notes: "Done\\nswept",
    });
    assert.equal(saved.status, 200);
    assert.deepEqual([saved.json.task_status, saved.json.is_completed, saved.json.actual_hours], ["completed", true, 2.37]);

    for (const [id, body, status] of [
      [task.id, { title: "Renamed" }, 403],
      [task.id, { estimated_hours: 3 }, 403],
      [material?.id, { notes: "x" }, 403],
      // A task of a project the member is not on is not there for them.
      [foreign.id, { notes: "x" }, 404],
      [closedTask.id, { notes: "x" }, 409],
    ]) {
      if (id === undefined) continue;
      const refused = await call("PATCH", `/field-notes/${id}`, body);
      assert.equal(refused.status, status, JSON.stringify(body));
    }
  });
});
