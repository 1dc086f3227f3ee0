// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { businessInEffect, selectedEmployee } from "./employeeSelection";

const user = (id: string, role: "admin" | "member") => ({ id, role }) as WorkspaceUser;
const ADMIN = user("a", "admin");
const OWNER = user("o", "admin");
const MEMBER = user("m", "member");
const LATER_MEMBER = user("n", "member");

describe("selectedEmployee", () => {
  it.each([
    ["the chosen user", [OWNER, ADMIN, MEMBER], "a", "a"],
    ["the first member when nothing is chosen", [OWNER, ADMIN, MEMBER, LATER_MEMBER], "", "m"],
    ["the first member when the chosen user is gone", [OWNER, MEMBER, LATER_MEMBER], "deleted", "m"],
    ["the first user when there is no member", [OWNER, ADMIN], "", "o"],
    ["nobody in an empty list", [], "a", null],
  ])("picks %s", (_name, users, chosen, expected) => {
    expect(selectedEmployee(users, chosen)?.id ?? null).toBe(expected);
  });
});

describe("businessInEffect", () => {
  const list = (primary: number | null | undefined, ids: number[]) =>
    ({
      businesses: ids.map((id) => ({ id })),
      active_business_id: null,
      primary_business_id: primary,
    }) as unknown as BusinessList;
  it.each([
    ["the chosen business", list(2, [2, 3]), 3, 3],
    ["the primary business", list(3, [2, 3]), null, 3],
    ["the first business without a primary", list(null, [2, 3]), null, 2],
    ["the first business when the key is absent", list(undefined, [4]), null, 4],
    ["none for an empty list", list(null, []), null, null],
    ["none before the list loads", undefined, null, null],
  ])("is %s", (_name, businesses, chosen, expected) => {
    expect(businessInEffect(businesses, chosen)).toBe(expected);
  });
});
