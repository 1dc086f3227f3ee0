import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { AREA_KEYS, permissionList } from "../src/userPermissions.mjs";

const OPEN = ["projects", "timekeeping"];
const OWNER = { role: "admin", is_owner: true, is_foreman: false };
const ADMIN = { role: "admin", is_owner: false, is_foreman: false };
const FOREMAN = { role: "member", is_owner: false, is_foreman: true };
const EMPLOYEE = { role: "member", is_owner: false, is_foreman: false };
const allBut = (...left) => AREA_KEYS.filter((area) => !left.includes(area));

describe("the permission list of a workspace user", () => {
  const cases = [
    [
      "an owner, whatever is stored",
      OWNER,
      { leads: false, documents_download: false },
      [...AREA_KEYS, ...OPEN, "documents_download"],
    ],
    ["an administrator by default", ADMIN, {}, [...AREA_KEYS, ...OPEN, "documents_download"]],
    [
      "an administrator with areas switched off",
      ADMIN,
      { finance: false, timeline: false },
      [...allBut("finance", "timeline"), ...OPEN, "documents_download"],
    ],
    ["an administrator without downloads", ADMIN, { documents_download: false }, [...AREA_KEYS, ...OPEN]],
    ["an employee by default", EMPLOYEE, {}, [...OPEN, "documents_download"]],
    [
      "an employee granted two areas",
      EMPLOYEE,
      { leads: true, documents: true, equipment: false },
      ["documents", "leads", ...OPEN, "documents_download"],
    ],
    [
      "an employee with documents but no downloads",
      EMPLOYEE,
      { documents: true, documents_download: false },
      ["documents", ...OPEN],
    ],
    ["a foreman by default: a member's areas", FOREMAN, { foreman: true, chat_initiate: true }, [...OPEN, "documents_download"]],
    ["a foreman granted forms", FOREMAN, { foreman: true, forms: true }, ["forms", ...OPEN, "documents_download"]],
  ];
  for (const [name, user, overrides, expected] of cases) {
    it(`is computed for ${name}`, () => assert.deepEqual(permissionList(user, overrides), expected));
  }
});
