// The access helpers every route relies on: standing, areas and customer scope.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { requireArea, requireRole, scoped, scopedFind, standingOf } from "../src/access.mjs";
import { HttpError } from "../src/http.mjs";
import { Table } from "../src/store/table.mjs";

const OWNER = { role: "admin", is_owner: true, is_foreman: false, permissions: null };
const ADMIN = { role: "admin", is_owner: false, is_foreman: false, permissions: null };
const FOREMAN = { role: "member", is_owner: false, is_foreman: true, permissions: null };
const EMPLOYEE = { role: "member", is_owner: false, is_foreman: false, permissions: null };

function refusal(run) {
  try {
    run();
    return null;
  } catch (error) {
    assert.ok(error instanceof HttpError);
    return error.status;
  }
}

describe("access helpers", () => {
  it("ranks owner above admin above foreman above employee", () => {
    const users = { owner: OWNER, admin: ADMIN, foreman: FOREMAN, employee: EMPLOYEE };
    const allowed = {
      foreman: ["owner", "admin", "foreman"],
      admin: ["owner", "admin"],
      owner: ["owner"],
    };
    for (const [minimum, standings] of Object.entries(allowed)) {
      for (const [standing, user] of Object.entries(users)) {
        assert.equal(standingOf(user), standing);
        assert.equal(
          refusal(() => requireRole(user, minimum)),
          standings.includes(standing) ? null : 403,
          `${standing} for ${minimum}`,
        );
      }
    }
  });

  it("opens areas as the interface does: owners always, explicit lists exactly, role defaults otherwise", () => {
    /** @type {[user: object, area: string | string[] | null, status: number | null][]} */
    const cases = [
      [OWNER, "finance", null],
      [ADMIN, "finance", null],
      [{ ...ADMIN, permissions: ["leads"] }, "finance", 403],
      [EMPLOYEE, "projects", null],
      [EMPLOYEE, "contacts", 403],
      [{ ...EMPLOYEE, permissions: ["contacts"] }, "contacts", null],
      [{ ...EMPLOYEE, permissions: [] }, "feedback", null],
      // Of a list any area opens the route; null asks for none.
      [EMPLOYEE, ["equipment", "calendar"], 403],
      [{ ...EMPLOYEE, permissions: ["calendar"] }, ["equipment", "calendar"], null],
      [{ ...EMPLOYEE, permissions: [] }, null, null],
    ];
    for (const [user, area, status] of cases)
      assert.equal(
        refusal(() => requireArea(user, area)),
        status,
        `${area} for ${JSON.stringify(user)}`,
      );
  });

  it("finds a record only inside its customer, by number or path text", () => {
    const table = new Table();
    table.insert({ id: 7, customer_id: 1, name: "Ours" });
    table.insert({ id: 8, customer_id: 2, name: "Theirs" });
    const ours = { id: 1 };
    assert.equal(scopedFind(table, ours, "7").name, "Ours");
    assert.equal(scopedFind([...table.all()], ours, 7).name, "Ours");
    for (const id of ["8", 8, "9", "abc", "7x"])
      assert.equal(
        refusal(() => scopedFind(table, ours, id)),
        404,
        String(id),
      );
    assert.deepEqual(
      scoped(table, ours).map((record) => record.id),
      [7],
    );
  });
});
