import { beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";

describe("stand-in: project template library", () => {
  const service = useService();
  let owner;
  beforeEach(async () => (owner = await service.signIn()));

  const call = (method, path, body, token = owner) => service.request(method, path, { token, body });
  const library = async (query = "?business_id=2&include_archived=true") =>
    (await call("GET", `/project-templates${query}`)).json;
  const byId = async (id) => (await library()).find((template) => template.id === id);
  const tasksOf = (template, category) => template.sections.find((section) => section.category === category)?.tasks ?? [];

  it("seeds each business a library with starters, an archived template, decimal-text estimates and checked tasks", async () => {
    const templates = await library();
    const working = templates.filter((template) => !template.is_system && !template.archived_at);
    assert.ok(working.length >= 5 && working.length <= 8, `${working.length} templates`);
    assert.equal(templates.filter((template) => template.is_system).length, 2);
    assert.equal(templates.filter((template) => template.archived_at).length, 1);
    for (const template of working) {
      const tasks = template.sections.flatMap((section) => section.tasks);
      assert.ok(template.sections.length >= 2 && template.sections.length <= 4, template.name);
      assert.ok(tasks.length >= 3 && tasks.length <= 15, template.name);
    }
    const tasks = working.flatMap((template) => template.sections.flatMap((section) => section.tasks));
    assert.ok(tasks.some((task) => typeof task.estimated_hours === "string"));
    assert.ok(tasks.some((task) => task.default_checked));
  });

  it("creates, edits, duplicates, archives, restores and permanently deletes a template", async () => {
    const made = await call("POST", "/project-templates", {
      business_id: 2,
      name: "  Fence Job ",
      description: " ",
      notes: null,
    });
    assert.equal(made.status, 201);
    assert.deepEqual(
      [made.json.name, made.json.description, made.json.sections, made.json.archived_at],
      ["Fence Job", null, [], null],
    );
    const id = made.json.id;

    assert.equal(
      (
        await call("PATCH", `/project-templates/${id}`, {
          name: "Fence",
          description: "Cedar",
          notes: "",
          operating_procedure_links: "https://sop",
        })
      ).status,
      200,
    );
    const edited = await byId(id);
    assert.deepEqual(
      [edited.name, edited.description, edited.notes, edited.operating_procedure_links],
      ["Fence", "Cedar", null, "https://sop"],
    );
    assert.equal((await call("PATCH", `/project-templates/${id}`, { name: "   " })).status, 422);

    await call("POST", `/project-templates/${id}/tasks`, {
      category: "project_tasks",
      title: "Dig",
      notes: null,
      estimated_hours: 2,
      default_checked: true,
    });
    const copy = await call("POST", `/project-templates/${id}/duplicate`);
    assert.equal(copy.status, 201);
    assert.equal(copy.json.name, "Fence (Copy)");
    assert.notEqual(tasksOf(copy.json, "project_tasks")[0].id, tasksOf(await byId(id), "project_tasks")[0].id);

    assert.equal((await call("DELETE", `/project-templates/${id}`)).status, 204);
    assert.ok((await byId(id)).archived_at && (await byId(id)).is_archived);
    assert.ok(!(await library("?business_id=2")).some((template) => template.id === id));
    assert.equal((await call("PATCH", `/project-templates/${id}`, { name: "Edited while archived" })).status, 409);
    assert.equal((await call("POST", `/project-templates/${id}/create-project`, { name: "From archive" })).status, 404);
    assert.equal((await call("POST", `/project-templates/${id}/restore`)).status, 204);
    assert.equal((await byId(id)).archived_at, null);

    assert.equal((await call("DELETE", `/project-templates/${id}/permanent`)).status, 204);
    assert.equal(await byId(id), undefined);
    assert.equal((await call("POST", `/project-templates/${id}/restore`)).status, 404);
  });

  it("appends a task, puts a re-created one back at its position and keeps decimal text as sent", async () => {
    const template = (await library("?business_id=2")).find((entry) => entry.name === "Deck Build");
    const before = tasksOf(template, "project_tasks");
    await call("POST", `/project-templates/${template.id}/tasks`, {
      category: "project_tasks",
      title: "Stain",
      notes: "Two coats",
      estimated_hours: null,
      default_checked: false,
    });
    let tasks = tasksOf(await byId(template.id), "project_tasks");
    assert.equal(tasks.at(-1).title, "Stain");
    assert.equal(tasks.at(-1).position, before.length + 1);

    const removed = before[2];
    assert.equal((await call("DELETE", `/project-templates/tasks/${removed.id}`)).status, 204);
    const { id: _id, ...body } = removed;
    assert.equal((await call("POST", `/project-templates/${template.id}/tasks`, body)).status, 201);
    tasks = tasksOf(await byId(template.id), "project_tasks");
    assert.deepEqual(
      tasks.map((task) => task.title),
      [...before.map((task) => task.title), "Stain"],
    );
    assert.equal(tasks[2].estimated_hours, removed.estimated_hours);
    assert.deepEqual(
      tasks.map((task) => task.position),
      tasks.map((_, index) => index + 1),
    );

    await call("POST", `/project-templates/${template.id}/tasks`, {
      category: "custom_permits",
      title: "Permit",
      estimated_hours: "0.75",
    });
    assert.deepEqual(
      tasksOf(await byId(template.id), "custom_permits").map((task) => [task.title, task.estimated_hours]),
      [["Permit", "0.75"]],
    );
    for (const bad of [
      { category: "project_tasks", title: "X", estimated_hours: -1 },
      { category: "project_tasks", title: "X", estimated_hours: "lots" },
      { category: "garage", title: "X" },
    ]) {
      assert.equal((await call("POST", `/project-templates/${template.id}/tasks`, bad)).status, 422, JSON.stringify(bad));
    }
  });

  it("edits a task in place and answers 404 for a task that is gone", async () => {
    const template = (await library("?business_id=2")).find((entry) => entry.name === "Service Call Visit");
    const [task] = tasksOf(template, "project_tasks");
    assert.equal(
      (
        await call("PATCH", `/project-templates/tasks/${task.id}`, {
          title: "Diagnose",
          notes: "",
          estimated_hours: 0,
          default_checked: true,
        })
      ).status,
      200,
    );
    const edited = tasksOf(await byId(template.id), "project_tasks")[0];
    assert.deepEqual(
      [edited.id, edited.title, edited.notes, edited.estimated_hours, edited.default_checked],
      [task.id, "Diagnose", null, 0, true],
    );
    await call("DELETE", `/project-templates/tasks/${task.id}`);
    assert.equal((await call("PATCH", `/project-templates/tasks/${task.id}`, { title: "Again" })).status, 404);
  });

  it("keeps system starters read-only but lets them be duplicated and used", async () => {
    const starter = (await library()).find((template) => template.is_system);
    const [task] = starter.sections[0].tasks;
    const refused = [
      ["PATCH", `/project-templates/${starter.id}`, { name: "Mine" }],
      ["DELETE", `/project-templates/${starter.id}`],
      ["DELETE", `/project-templates/${starter.id}/permanent`],
      ["POST", `/project-templates/${starter.id}/tasks`, { category: "project_tasks", title: "Extra" }],
      ["PATCH", `/project-templates/tasks/${task.id}`, { title: "Renamed" }],
      ["DELETE", `/project-templates/tasks/${task.id}`],
    ];
    for (const [method, path, body] of refused) assert.equal((await call(method, path, body)).status, 403, `${method} ${path}`);
    assert.deepEqual(await byId(starter.id), starter);
    const copy = await call("POST", `/project-templates/${starter.id}/duplicate`);
    assert.equal(copy.json.is_system, false);
    assert.equal((await call("POST", `/project-templates/${starter.id}/create-project`, { name: "From starter" })).status, 201);
  });

  it("needs the project templates area for every write", async () => {
    const crew = await service.signIn("crew@velmora.test");
    const template = (await library("?business_id=2")).find((entry) => !entry.is_system);
    const writes = [
      ["POST", "/project-templates", { business_id: 2, name: "Crew" }],
      ["PATCH", `/project-templates/${template.id}`, { name: "Crew" }],
      ["DELETE", `/project-templates/${template.id}`],
      ["POST", `/project-templates/${template.id}/duplicate`],
      ["POST", `/project-templates/${template.id}/restore`],
      ["DELETE", `/project-templates/${template.id}/permanent`],
    ];
    for (const [method, path, body] of writes)
      assert.equal((await call(method, path, body, crew)).status, 403, `${method} ${path}`);
    assert.equal((await call("POST", "/project-templates", { business_id: 99, name: "Elsewhere" })).status, 404);
  });
});

describe("stand-in: template library load for measurements", () => {
  const service = useService({ reset: false });

  it("adds templates of the asked size to a business of the customer, and refuses another customer's", async () => {
    const owner = await service.signIn();
    const before = (await service.request("GET", "/project-templates?business_id=3", { token: owner })).json.length;
    const load = (body) =>
      fetch(`${service.origin}/api/v1/__test__/project-templates/load`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(body),
      });
    const loaded = await load({ business_id: 3, templates: 12, tasks: 10 });
    assert.equal(loaded.status, 200);
    const list = (await service.request("GET", "/project-templates?business_id=3", { token: owner })).json;
    assert.equal(list.length, before + 12);
    const added = list.filter((template) => template.name.startsWith("Load Template"));
    assert.ok(added.every((template) => template.sections.flatMap((section) => section.tasks).length === 10));
    assert.equal((await load({ business_id: 5 })).status, 404);
  });
});

describe("stand-in: labor history", () => {
  const service = useService({ reset: false });

  it("seeds completed estimate history over thirty projects with legacy groups, zero actuals and other categories", async () => {
    const owner = await service.signIn();
    const items = (await service.request("GET", "/field-notes", { token: owner })).json;
    const qualifying = items.filter(
      (item) =>
        item.category === "project_tasks" &&
        item.is_completed &&
        item.estimated_hours !== null &&
        Number(item.estimated_hours) > 0 &&
        item.actual_hours !== null,
    );
    const groups = new Set(
      qualifying.map((item) =>
        item.project_id ? `project:${item.project_id}` : `legacy:${item.business_id}:${item.project_name}`,
      ),
    );
    assert.ok(groups.size > 30, `${groups.size} projects`);
    assert.ok([...groups].some((key) => key.startsWith("legacy:")));
    assert.ok(qualifying.some((item) => Number(item.actual_hours) === 0));
    assert.ok(items.some((item) => item.category !== "project_tasks" && item.is_completed && item.actual_hours !== null));
    const spellings = new Set(
      qualifying
        .filter((item) => item.title.trim().toLowerCase().replace(/\s+/g, " ") === "frame walls")
        .map((item) => item.title),
    );
    assert.ok(spellings.size >= 2, [...spellings].join(" | "));
  });
});
