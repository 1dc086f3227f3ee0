import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { historyOf } from "../src/history.mjs";

const OWNER = "demo@velmora.test";
const CREW = "crew@velmora.test";

describe("stand-in: project items and sections", () => {
  const service = useService({ signIn: [OWNER, CREW] });
  const { tokens } = service;
  let project;
  beforeEach(async () => {
    const projects = (await call("GET", "/field-notes/projects")).json;
    project = projects.find((entry) => entry.project_type === "service");
  });

  const call = (method, path, body, token = tokens[OWNER]) => service.request(method, path, { token, body });
  const itemsOf = async (category) =>
    (await call("GET", "/field-notes")).json.filter((item) => item.project_id === project.id && item.category === category);
  const newItem = (fields = {}) => ({
    business_id: project.business_id,
    project_id: project.id,
    project_name: project.name,
    category: "materials",
    title: "Drywall screws",
    notes: null,
    estimated_hours: null,
    actual_hours: null,
    item_date: null,
    item_time: null,
    ...fields,
  });

  it("creates, changes and deletes an item, with validation in the service's shape", async () => {
    const made = await call("POST", "/field-notes", newItem({ title: "  Drywall screws ", notes: "box of 500" }));
    assert.equal(made.status, 201);
    assert.equal(made.json.title, "Drywall screws");
    assert.equal((await itemsOf("materials")).at(-1).id, made.json.id, "a new item goes last");

    for (const [fields, field] of /** @satisfies {[fields: object, field: string][]} */ ([
      [{ title: "x".repeat(256) }, "title"],
      [{ notes: "x".repeat(4001) }, "notes"],
      [{ estimated_hours: -1 }, "estimated_hours"],
      [{ title: "  " }, "title"],
    ])) {
      const refused = await call("POST", "/field-notes", newItem(fields));
      assert.equal(refused.status, 422, field);
      assert.deepEqual(refused.json.detail[0].loc, ["body", field]);
    }
    assert.equal((await call("POST", "/field-notes", newItem({ category: "custom_elsewhere" }))).status, 422);

    const changed = await call("PATCH", `/field-notes/${made.json.id}`, {
      is_completed: true,
      manual_start: "2026-12-20",
      scheduling_mode: "manual",
    });
    assert.equal(changed.status, 200);
    assert.equal(changed.json.is_completed, true);
    assert.equal(changed.json.is_manually_constrained, true);
    assert.equal((await call("PATCH", `/field-notes/${made.json.id}`, { actual_hours: -0.25 })).status, 422);

    // The crew is not on this project: its items are not there for them, and deleting is the administrators'.
    assert.equal((await call("PATCH", `/field-notes/${made.json.id}`, { title: "Mine" }, tokens[CREW])).status, 404);
    assert.equal((await call("DELETE", `/field-notes/${made.json.id}`, undefined, tokens[CREW])).status, 403);
    assert.equal((await call("DELETE", `/field-notes/${made.json.id}`)).status, 204);
    assert.ok(!(await itemsOf("materials")).some((item) => item.id === made.json.id));
    const history = historyOf(service.store, 1)
      .filter((event) => event.object_type === "field_note_item" && event.object_id === made.json.id)
      .sort((a, b) => a.id - b.id);
    assert.deepEqual(
      history.map((event) => event.event_type),
      ["create", "update", "delete"],
    );
  });

  it("brings back a deleted item without a project, as the undo sends it, into its group", async () => {
    const legacy = (await call("GET", "/field-notes")).json.filter((item) => item.project_id === null);
    const deleted = legacy.find((item) => item.title === "Sharpen blades");
    const group = (item) =>
      item.project_id === null && item.business_id === deleted.business_id && item.project_name === deleted.project_name;
    assert.equal((await call("DELETE", `/field-notes/${deleted.id}`)).status, 204);
    const fields = ["business_id", "project_id", "project_name", "category", "title", "notes", "estimated_hours", "actual_hours"];
    const undo = {
      ...Object.fromEntries(fields.map((field) => [field, deleted[field]])),
      is_completed: deleted.is_completed,
      item_date: deleted.item_date,
      item_time: deleted.item_time,
    };
    const back = await call("POST", "/field-notes", undo);
    assert.equal(back.status, 201, back.text);
    assert.deepEqual(
      [back.json.project_id, back.json.project_name, back.json.title, back.json.estimated_hours, back.json.category],
      [null, "Shop Notes (old)", "Sharpen blades", 1.5, "project_tasks"],
    );
    const items = (await call("GET", "/field-notes")).json;
    assert.ok(items.filter(group).some((item) => item.id === back.json.id));

    /** @type {[object, number, (string | number)[] | null][]} */
    const refusals = [
      [{ ...undo, project_name: "  " }, 422, ["body", "project_name"]],
      [{ ...undo, category: "custom_1" }, 422, ["body", "category"]],
      [{ ...undo, business_id: 5 }, 404, null],
    ];
    for (const [body, status, loc] of refusals) {
      const refused = await call("POST", "/field-notes", body);
      assert.equal(refused.status, status, JSON.stringify(body));
      if (loc) assert.deepEqual(refused.json.detail[0].loc, loc);
    }
    assert.equal((await call("POST", "/field-notes", undo, tokens[CREW])).status, 403);
  });

  it("stores an item order per project and category and refuses foreign ids", async () => {
    const tasks = await itemsOf("project_tasks");
    assert.ok(tasks.length >= 2);
    const reversed = tasks.map((item) => item.id).reverse();
    const saved = await call("PUT", `/field-notes/projects/${project.id}/categories/project_tasks/order`, { item_ids: reversed });
    assert.equal(saved.status, 200);
    assert.deepEqual(
      saved.json.map((item) => item.id),
      reversed,
    );
    assert.deepEqual(
      (await itemsOf("project_tasks")).map((item) => item.id),
      reversed,
    );

    const material = (await itemsOf("materials"))[0];
    const foreign = await call("PUT", `/field-notes/projects/${project.id}/categories/project_tasks/order`, {
      item_ids: [material.id, ...reversed],
    });
    assert.equal(foreign.status, 422);
    const twice = await call("PUT", `/field-notes/projects/${project.id}/categories/project_tasks/order`, {
      item_ids: [reversed[0], reversed[0]],
    });
    assert.equal(twice.status, 422);
    assert.equal(
      (
        await call(
          "PUT",
          `/field-notes/projects/${project.id}/categories/project_tasks/order`,
          { item_ids: reversed },
          tokens[CREW],
        )
      ).status,
      403,
    );
  });

  it("adds, renames, hides, orders and deletes sections; a changed count refuses the delete", async () => {
    const added = await call("POST", "/field-notes/sections", { project_id: project.id, title: "Punch Out" });
    assert.equal(added.status, 201);
    assert.match(added.json.category, /^custom_[0-9a-f]+$/);
    const hidden = await call("POST", "/field-notes/sections", {
      project_id: project.id,
      title: "Materials",
      category: "materials",
      is_visible: false,
    });
    assert.equal(hidden.json.is_visible, false);
    const renamed = await call("PATCH", `/field-notes/sections/${added.json.id}`, { title: "Punch List B" });
    assert.equal(renamed.json.title, "Punch List B");
    assert.equal((await call("PATCH", `/field-notes/sections/${added.json.id}`, { title: "" })).status, 422);

    const order = [added.json.category, "timeline", "materials", "project_tasks", "equipment"];
    const ordered = await call("PUT", `/field-notes/projects/${project.id}/sections/order`, { categories: order });
    assert.equal(ordered.status, 200);
    assert.deepEqual(ordered.json.map((section) => section.category).slice(0, order.length), order);
    assert.equal(
      (await call("PUT", `/field-notes/projects/${project.id}/sections/order`, { categories: ["custom_nope"] })).status,
      422,
    );

    await call("POST", "/field-notes", newItem({ category: added.json.category }));
    const stale = await call("DELETE", `/field-notes/sections/${added.json.id}?expected_item_count=0`);
    assert.equal(stale.status, 409);
    assert.equal(stale.json.detail, "This section now holds 1 item. Review them before deleting the section.");
    assert.equal(
      (await call("DELETE", `/field-notes/sections/${added.json.id}?expected_item_count=1`, undefined, tokens[CREW])).status,
      403,
    );
    assert.equal((await call("DELETE", `/field-notes/sections/${added.json.id}?expected_item_count=1`)).status, 204);
    assert.equal((await itemsOf(added.json.category)).length, 0);
  });
});
