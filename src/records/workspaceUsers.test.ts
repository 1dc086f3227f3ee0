import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import {
  createWorkspaceUser,
  deleteWorkspaceUser,
  getUserBusinessAccess,
  getUserPermissions,
  listWorkspaceUsers,
  setUserActive,
  setUserBusinessAccess,
  setUserName,
  setUserPermissions,
  setUserRole,
  workspaceUserKeys,
} from "./workspaceUsers";

let sent: Array<{ method: string; rawPath: string; body: Record<string, unknown> | null }>;
// A single-sign-on identity: "|", "/", a blank and a non-ASCII letter all need encoding.
const ID = "sso|crew 07/ñu";
const ENCODED = "sso%7Ccrew%2007%2F%C3%B1u";

beforeEach(() => {
  sent = [];
  useAuthStore.setState({ token: "token-users" });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      sent.push({
        method: init.method ?? "GET",
        rawPath: input.slice(input.indexOf("/api/v1") + 7),
        body: init.body ? JSON.parse(String(init.body)) : null,
      });
      return json(200, {});
    }),
  );
});
afterEach(() => vi.unstubAllGlobals());

describe("workspace users API", () => {
  it.each([
    ["list", () => listWorkspaceUsers(), "GET", "/auth/users", null],
    ["access", () => setUserActive(ID, false), "PATCH", `/auth/users/${ENCODED}/access`, { is_active: false }],
    ["deletion", () => deleteWorkspaceUser(ID), "DELETE", `/auth/users/${ENCODED}`, null],
    ["role", () => setUserRole(ID, "foreman"), "PATCH", `/auth/users/${ENCODED}/role`, { role: "foreman" }],
    ["name, trimmed", () => setUserName(ID, "  Ana Ruiz "), "PATCH", `/auth/users/${ENCODED}/name`, { full_name: "Ana Ruiz" }],
    ["permissions", () => getUserPermissions(ID), "GET", `/auth/users/${ENCODED}/permissions`, null],
    [
      "permission overrides",
      () => setUserPermissions(ID, { documents_download: false, equipment: true }),
      "PUT",
      `/auth/users/${ENCODED}/permissions`,
      { overrides: { documents_download: false, equipment: true } },
    ],
    ["business access", () => getUserBusinessAccess(ID), "GET", `/auth/users/${ENCODED}/business-access`, null],
    [
      "business access change, primary never among the others",
      () => setUserBusinessAccess(ID, 3, [2, 3, 2]),
      "PUT",
      `/auth/users/${ENCODED}/business-access`,
      { primary_business_id: 3, additional_business_ids: [2] },
    ],
  ])("%s", async (_name, call, method, rawPath, body) => {
    await call();
    expect(sent).toEqual([{ method, rawPath, body }]);
  });

  it.each([
    ["Employee", "employee", ["full_name", "email", "role", "primary_business_id", "additional_business_ids"], "member"],
    [
      "Foreman",
      "foreman",
      ["full_name", "email", "role", "is_foreman", "primary_business_id", "additional_business_ids"],
      "member",
    ],
    ["Admin", "admin", ["full_name", "email", "role", "primary_business_id", "additional_business_ids"], "admin"],
  ] as const)("creates an %s with the service's two roles", async (_label, role, keys, sentRole) => {
    await createWorkspaceUser({
      full_name: "Rosa Diaz",
      email: "rosa@example.test",
      role,
      primary_business_id: 2,
      additional_business_ids: [2, 3],
    });
    const [{ method, rawPath, body }] = sent;
    expect([method, rawPath]).toEqual(["POST", "/auth/users"]);
    expect(Object.keys(body!)).toEqual(keys);
    expect(body).toMatchObject({ role: sentRole, additional_business_ids: [3] });
    if (role === "foreman") expect(body!.is_foreman).toBe(true);
  });

  it("keys its reads as the other pages expect", () => {
    expect(workspaceUserKeys.all).toEqual(["customer-users"]);
    expect(workspaceUserKeys.permissions(ID)).toEqual(["user-permissions", ID]);
    expect(workspaceUserKeys.businessAccess(ID)).toEqual(["business-access", ID]);
  });
});
