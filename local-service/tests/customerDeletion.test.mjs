// Deleting a customer from the console removes everything of it: every table's
// rows and every collection's entries that name one of its users or records,
// while other customers' records stay as they were.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useService } from "./support.mjs";
import { ACCOUNT_DELETION_REQUESTS, CONSOLE_AUDIT } from "../src/store/seed/console.mjs";
import { ANNOUNCEMENTS } from "../src/store/seed/announcements.mjs";
import { PROJECT_MEMBERS } from "../src/store/seed/projectMembers.mjs";
import { TEMPLATE_TASK_IDS } from "../src/store/seed/projectTables.mjs";

const LOCAL_OWNER = "owner@localtest.test";
const LOCAL_CREW = "crew1@localtest.test";

// Tables whose rows are the service's, not a customer's, with the reason.
const SERVICE_TABLES = {
  [CONSOLE_AUDIT]: "the operators' audit trail outlives the customer, recording how it ended",
  [ACCOUNT_DELETION_REQUESTS]: "a deletion request outlives the customer, so the operators see how it ended",
  [ANNOUNCEMENTS]: "the operators' announcements; each recipient's receipt carries its customer",
  [TEMPLATE_TASK_IDS]: "the sequence of template task ids: its rows hold nothing but an id",
  "console-final-backups": "the final backup made before a deletion is the operators' record of it",
};

/** Every place in a value that names one of `users` (ids, e-mails) or a `projects` id as a `project_id`. */
function mentions(value, users, projects, where, found = []) {
  if (typeof value === "string") {
    // Ids and e-mail addresses are short; stored files are not.
    if (value.length <= 320 && users.has(value.toLowerCase())) found.push(where);
  } else if (value instanceof Map) {
    for (const [key, entry] of value) {
      mentions(key, users, projects, `${where} key`, found);
      mentions(entry, users, projects, `${where}[${String(key)}]`, found);
    }
  } else if (value instanceof Set || Array.isArray(value)) {
    [...value].forEach((entry, index) => mentions(entry, users, projects, `${where}[${index}]`, found));
  } else if (value !== null && typeof value === "object" && !ArrayBuffer.isView(value)) {
    // A stored file's bytes name no one.
    for (const [field, entry] of Object.entries(value)) {
      if (field === "project_id" && projects.has(entry)) found.push(`${where}.${field}`);
      mentions(entry, users, projects, `${where}.${field}`, found);
    }
  }
  return found;
}

/** The collections that name the customer (project members by project id too), each once. */
function collectionsNaming(store, users, projects) {
  const named = new Set();
  for (const [name, collection] of store.collections) {
    if (mentions(collection, users, projects, name).length > 0) named.add(name);
  }
  const members = store.collection(PROJECT_MEMBERS);
  if ([...projects].some((id) => members.has(id))) named.add(PROJECT_MEMBERS);
  return named;
}

/** Each table's rows of other customers, to compare before and after. */
function othersRows(store, customerId) {
  return new Map([...store.tables].map(([name, table]) => [name, table.where((row) => row.customer_id !== customerId)]));
}

describe("stand-in: deleting a customer", () => {
  const service = useService({ signIn: ["operator@velmora.test", LOCAL_OWNER, LOCAL_CREW] });
  const { tokens } = service;

  it("removes every record of the customer in every table and collection, and nothing of the others", async () => {
    const { store } = service;
    const local = store.customers.all().find((customer) => customer.environment === "local/test");
    const crew = store.findUserByEmail(LOCAL_CREW);
    const business = store.table("businesses").where((entry) => entry.customer_id === local.id && !entry.is_personal)[0];
    const project = store.table("projects").where((entry) => entry.customer_id === local.id)[0];
    const as = (token, method, path, body) => service.request(method, path, { token, body });

    // Per-user settings, sessions in progress, mail and links kept outside the tables.
    const made = [
      await as(tokens[LOCAL_OWNER], "PUT", "/settings/appearance", { appearance: "light" }),
      await as(tokens[LOCAL_CREW], "PUT", "/settings/navigation", { order: ["settings"], hidden_ids: [] }),
      await as(tokens[LOCAL_CREW], "PATCH", "/announcements/preferences", { optional_announcements: false }),
      await as(tokens[LOCAL_OWNER], "PUT", `/chat/notifications/device?business_id=${business.id}`, {
        installation_id: "6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b",
        platform: "web",
        address: "https://push.example.test/owner",
      }),
      await as(tokens[LOCAL_OWNER], "GET", "/calendar/synchronization/google/authorization-url"),
      await as(tokens[LOCAL_OWNER], "POST", "/auth/native-handoff/intents"),
      await as(undefined, "POST", "/auth/forgot-password", { email: LOCAL_CREW }),
      await as(tokens[LOCAL_OWNER], "PUT", `/employees/${crew.id}/contact`, { phone: "(555) 555-0100" }),
      await as(tokens[LOCAL_OWNER], "PUT", `/auth/users/${crew.id}/permissions`, { overrides: { finance: true } }),
      await service.testRoute("POST", "/form-assignments", { email: LOCAL_CREW, project_id: project.id }),
    ];
    assert.ok(
      made.every((answer) => answer.status < 300),
      `every request made its record: ${made.map((answer) => answer.status).join(", ")}`,
    );

    const users = new Set(store.usersOf(local.id).flatMap((user) => [user.id.toLowerCase(), user.email.toLowerCase()]));
    const projects = new Set(
      store
        .table("projects")
        .where((entry) => entry.customer_id === local.id)
        .map((entry) => entry.id),
    );
    const namedBefore = collectionsNaming(store, users, projects);
    assert.ok(namedBefore.size >= 10, `the customer is in the collections: ${[...namedBefore].join(", ")}`);
    const tablesBefore = [...store.tables].filter(([, table]) => table.where((row) => row.customer_id === local.id).length > 0);
    assert.ok(tablesBefore.length >= 10, "the customer has records in many tables");
    const others = othersRows(store, local.id);
    // The keys of entries that name nothing of the customer: they must all stay.
    const otherKeys = [...store.collections]
      .filter(([, value]) => value instanceof Map)
      .map(([name, value]) => [
        name,
        [...value].filter(([key, entry]) => mentions([key, entry], users, projects, name).length === 0).map(([key]) => key),
      ]);

    const deleted = await as(tokens["operator@velmora.test"], "DELETE", `/console/customers/${local.id}`, {
      confirmation_name: local.name,
      skip_backup: true,
    });
    assert.equal(deleted.status, 204);

    for (const [name, table] of store.tables) {
      if (name in SERVICE_TABLES) continue;
      const rows = table.all();
      assert.deepEqual(
        rows.filter((row) => !("customer_id" in row)).map((row) => row.id),
        [],
        `${name}: a customer's table, or a service table listed with its reason`,
      );
      assert.deepEqual(mentions(rows, users, projects, name), [], `${name} holds nothing of the customer`);
      const before = others.get(name) ?? [];
      assert.ok(
        rows.length === before.length && rows.every((row, index) => row === before[index]),
        `${name}: other customers' rows are unchanged`,
      );
    }
    assert.deepEqual([...collectionsNaming(store, users, projects)], [], "no collection names the customer");
    for (const [name, keys] of otherKeys) {
      if (name === PROJECT_MEMBERS) keys.splice(0, keys.length, ...keys.filter((key) => !projects.has(key)));
      const collection = store.collection(name);
      assert.deepEqual(
        keys.filter((key) => !collection.has(key)),
        [],
        `${name}: other customers' entries stay`,
      );
    }
    assert.equal(store.userForToken(tokens[LOCAL_OWNER]), null, "its sessions end");
    assert.equal(store.customers.get(local.id), null);
  });
});
