// Improvement requests: every member sends them; administrators list, edit,
// complete, archive, restore and delete them, each write leaving a timeline event.
import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { historyOf } from "../src/history.mjs";
import { IMPROVEMENTS } from "../src/store/seed/feedback.mjs";

const ADMIN = "avery.admin@velmora.test";
const CREW = "crew@velmora.test";

describe("stand-in: improvement feedback", () => {
  const service = useService();
  let admin;
  beforeEach(async () => (admin = await service.signIn(ADMIN)));

  const call = (token, method, path, body) => service.request(method, path, { token, body });
  const events = () => historyOf(service.store, 1).filter((event) => event.object_type === "feedback_item");

  it("seeds improvements in every status, archived and completed ones among them", async () => {
    const active = (await call(admin, "GET", "/feedback")).json;
    const all = (await call(admin, "GET", "/feedback?include_archived=true")).json;
    assert.ok(active.every((entry) => entry.archived_at === null));
    assert.ok(all.length > active.length);
    assert.deepEqual(new Set(all.map((entry) => entry.status)), new Set(["new", "planned", "in_progress", "complete"]));
    assert.ok(all.some((entry) => entry.completed_at !== null && entry.archived_at !== null));
    assert.deepEqual(Object.keys(all[0]).sort(), [
      "archived_at",
      "completed_at",
      "created_at",
      "description",
      "feedback_type",
      "id",
      "priority",
      "related_module",
      "status",
      "title",
    ]);
  });

  it("takes an employee's submission with the customer and submitter kept for the operators", async () => {
    const crew = await service.signIn(CREW);
    const answer = await call(crew, "POST", "/feedback/submit", { title: "  Offline time clock  ", description: "   " });
    assert.equal(answer.status, 201);
    assert.equal(answer.json.title, "Offline time clock");
    assert.equal(answer.json.description, null);
    assert.deepEqual(
      [answer.json.feedback_type, answer.json.priority, answer.json.related_module, answer.json.status],
      ["feature", "medium", "other", "new"],
    );
    const stored = service.store.table(IMPROVEMENTS).get(answer.json.id);
    assert.equal(stored.customer_id, 1);
    assert.equal(stored.submitter_email, CREW);
    assert.equal(events()[0].event_type, "create");
    assert.ok((await call(admin, "GET", "/feedback")).json.some((entry) => entry.id === answer.json.id));
  });

  it("answers 422 with the field at fault", async () => {
    const long = (n) => "x".repeat(n);
    /** @type {[name: string, body: object, field: string][]} */
    const CASES = [
      ["blank title", { title: "   " }, "title"],
      ["title over 255", { title: long(256) }, "title"],
      ["description over 8000", { title: "Ok", description: long(8001) }, "description"],
      ["unknown type", { title: "Ok", feedback_type: "wish" }, "feedback_type"],
      ["unknown priority", { title: "Ok", priority: "urgent" }, "priority"],
      ["unknown module", { title: "Ok", related_module: "chat" }, "related_module"],
    ];
    for (const [name, body, field] of CASES) {
      const answer = await call(admin, "POST", "/feedback/submit", body);
      assert.equal(answer.status, 422, name);
      assert.deepEqual(
        answer.json.detail.map((error) => error.loc),
        [["body", field]],
        name,
      );
    }
    assert.equal(
      (await call(admin, "POST", "/feedback/submit", { title: ` ${long(255)} `, description: long(8000) })).status,
      201,
    );
    const patched = await call(admin, "PATCH", "/feedback/1", { status: "done" });
    assert.equal(patched.status, 422);
    assert.deepEqual(patched.json.detail[0].loc, ["body", "status"]);
  });

  it("completes and reopens an improvement, stamping and clearing the completion", async () => {
    const open = (await call(admin, "GET", "/feedback")).json.find((entry) => entry.status === "planned");
    const done = await call(admin, "PATCH", `/feedback/${open.id}`, { status: "complete", description: "" });
    assert.equal(done.json.status, "complete");
    assert.ok(done.json.completed_at);
    assert.equal(done.json.description, null);
    assert.equal(done.json.title, open.title);
    // Saving a complete one again keeps its completion instant.
    assert.equal(
      (await call(admin, "PATCH", `/feedback/${open.id}`, { status: "complete", title: "Renamed" })).json.completed_at,
      done.json.completed_at,
    );
    const reopened = await call(admin, "PATCH", `/feedback/${open.id}`, { status: "planned" });
    assert.equal(reopened.json.completed_at, null);
    assert.deepEqual(
      events()
        .slice(0, 3)
        .map((event) => event.event_type),
      ["update", "update", "update"],
    );
  });

  it("archives, restores and deletes for good, each leaving a timeline event", async () => {
    const operator = await service.signIn("operator@velmora.test");
    const openCount = async () =>
      (await call(operator, "GET", "/console/customers")).json.find((customer) => customer.id === 1).open_improvements;
    // Seeded for the demo customer: new, planned and in progress are open; complete and archived ones are not.
    assert.equal(await openCount(), 3);
    const [first] = (await call(admin, "GET", "/feedback")).json;
    assert.equal((await call(admin, "DELETE", `/feedback/${first.id}`)).status, 200);
    assert.ok(!(await call(admin, "GET", "/feedback")).json.some((entry) => entry.id === first.id));
    const archived = (await call(admin, "GET", "/feedback?include_archived=true")).json.find((entry) => entry.id === first.id);
    assert.ok(archived.archived_at);
    assert.equal(await openCount(), first.status === "complete" ? 3 : 2);

    assert.equal((await call(admin, "POST", `/feedback/${first.id}/restore`)).json.archived_at, null);
    assert.ok((await call(admin, "GET", "/feedback")).json.some((entry) => entry.id === first.id));

    assert.equal((await call(admin, "DELETE", `/feedback/${first.id}/permanent`)).status, 204);
    assert.ok(!(await call(admin, "GET", "/feedback?include_archived=true")).json.some((entry) => entry.id === first.id));
    assert.equal((await call(admin, "DELETE", `/feedback/${first.id}/permanent`)).status, 404);
    assert.deepEqual(
      events()
        .slice(0, 3)
        .map((event) => [event.event_type, event.summary]),
      [
        ["delete", `Feedback deleted: ${first.title}`],
        ["update", `Feedback restored: ${first.title}`],
        ["update", `Feedback archived: ${first.title}`],
      ],
    );
  });
});
