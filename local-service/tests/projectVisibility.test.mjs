// Which projects a user may see: in a business the user works in and, for a
// member, one they are assigned to. Every route that names a project answers
// 404 for another, whether it reads or writes.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { BUSINESS_ACCESS } from "../src/store/seed/workforce.mjs";
import { PROJECT_MEMBERS, assignMember } from "../src/store/seed/projectMembers.mjs";

const DEMO = 1;

describe("the projects a user may see", () => {
  const service = useService();
  /** @type {Record<string, { id: number, business_id: number, task: number }>} */
  let projects;
  /** @type {Record<string, string>} */
  let tokens;

  beforeEach(() => {
    const { store } = service;
    const [own, other] = store
      .table("businesses")
      .where((business) => business.customer_id === DEMO && !business.is_personal && !business.deleted_at)
      .map((business) => business.id)
      .sort((a, b) => a - b);
    // An open project with a task in each place: two in the member's business, one in the other.
    const withTask = (businessId, skip = 0) => {
      const project = store
        .table("projects")
        .where((entry) => entry.business_id === businessId && !entry.archived_at && entry.status !== "completed")
        .filter(
          (entry) =>
            store.table("project-items").where((item) => item.project_id === entry.id && item.category === "project_tasks")
              .length > 0,
        )[skip];
      const task = store
        .table("project-items")
        .where((item) => item.project_id === project.id && item.category === "project_tasks")[0];
      return { id: project.id, business_id: businessId, task: task.id };
    };
    projects = { assigned: withTask(own, 0), unassigned: withTask(own, 1), otherBusiness: withTask(other, 0) };
    const member = store.createUser({
      customer_id: DEMO,
      email: "member.probe@velmora.test",
      full_name: "Member Probe",
      role: "member",
    });
    // Given the forms area, so that reports answer for what the project rule decides.
    member.permissions = ["projects", "timekeeping", "forms"];
    store.collection(BUSINESS_ACCESS).set(member.id, { primary_business_id: own, business_ids: [own], needs_review: false });
    // Only the probe's own assignments count: it is on the first project and on the other business's one.
    for (const entry of store.collection(PROJECT_MEMBERS).values())
      entry.splice(0, entry.length, ...entry.filter((id) => id !== member.id));
    assignMember(store, projects.assigned.id, member.id);
    assignMember(store, projects.otherBusiness.id, member.id);
    const admin = store.usersOf(DEMO).find((user) => user.role === "admin" && !user.is_owner);
    tokens = { member: store.issueToken(member), admin: store.issueToken(admin) };
  });

  const call = (who, method, path, body) => service.request(method, path, { token: tokens[who], body });

  // [who, project, seen]: "other business" is assigned to the member, in a business not given to them.
  /** @type {[string, string, boolean][]} */
  const CASES = [
    ["member", "assigned", true],
    ["member", "unassigned", false],
    ["member", "otherBusiness", false],
    ["admin", "unassigned", true],
    ["admin", "otherBusiness", true],
  ];

  for (const [who, which, seen] of CASES) {
    it(`${seen ? "opens" : "hides"} a project (${which}) to the ${who}, reading and writing`, async () => {
      const project = projects[which];
      const reads = [
        `/field-forms/projects/${project.id}/messages`,
        `/field-forms/projects/${project.id}/photos`,
        `/field-forms/reports?project_id=${project.id}&status=submitted`,
        `/subcontractors/project/${project.id}`,
      ];
      for (const path of reads) assert.equal((await call(who, "GET", path)).status, seen ? 200 : 404, `GET ${path}`);
      const message = await call(who, "POST", `/field-forms/projects/${project.id}/messages`, {
        body: "On site at seven",
        request_key: crypto.randomUUID(),
      });
      assert.equal(message.status, seen ? 204 : 404, "posting into the conversation");
      const task = await call(who, "PATCH", `/field-notes/${project.task}`, { task_status: "in_progress" });
      assert.equal(task.status, seen ? 200 : 404, "reporting progress on a task");
      const listed = async (path) =>
        (await call(who, "GET", path)).json.some((entry) => (entry.project_id ?? entry.id) === project.id);
      assert.equal(await listed("/field-notes/projects"), seen, "the project list");
      assert.equal(await listed("/field-notes"), seen, "the item list");
      if (!seen) {
        const messages = service.store.table("project-chat-messages").where((entry) => entry.project_id === project.id);
        assert.ok(
          messages.every((entry) => entry.body !== "On site at seven"),
          "a refused post stores nothing",
        );
      }
    });
  }
});
