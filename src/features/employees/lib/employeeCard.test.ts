// @vitest-environment node
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { employeeCardView } from "./employeeCard";

const user = (fields: Partial<WorkspaceUser>): WorkspaceUser => ({
  id: "u",
  tenant_user_id: 7,
  email: "u@example.test",
  full_name: "U",
  role: "member",
  is_owner: false,
  is_foreman: false,
  is_active: true,
  is_current_user: false,
  ...fields,
});

const OWNER_SELF = user({ role: "admin", is_owner: true, is_current_user: true });
const OWNER = user({ role: "admin", is_owner: true });
const ADMIN_SELF = user({ role: "admin", is_current_user: true });
const ADMIN = user({ role: "admin" });
const MEMBER = user({});
const FOREMAN = user({ is_foreman: true });
const INVITED = user({ tenant_user_id: null });

describe("employeeCardView", () => {
  // [viewer is owner, target, editName, editRole, record, access button, delete, projects, permissions]
  it.each([
    ["owner on themselves", true, OWNER_SELF, true, false, true, "disabled", false, false, "owner-full-with-business-access"],
    ["owner on an admin", true, ADMIN, true, true, true, "enabled", true, false, "module-access"],
    ["owner on a member", true, MEMBER, true, true, true, "enabled", true, true, "module-access"],
    ["owner on an invited member", true, INVITED, true, true, true, "enabled", true, true, "module-access"],
    ["admin on the owner", false, OWNER, false, false, false, "hidden", false, false, "owner-full"],
    ["admin on themselves", false, ADMIN_SELF, false, false, false, "hidden", false, false, "owner-manages-admins"],
    ["admin on another admin", false, ADMIN, false, false, false, "hidden", false, false, "owner-manages-admins"],
    ["admin on a member", false, MEMBER, true, false, true, "hidden", false, true, "direct-messages"],
    ["admin on a foreman", false, FOREMAN, true, false, true, "hidden", false, true, "direct-messages"],
    ["admin on a member without a number", false, INVITED, true, false, true, "hidden", false, true, "owner-manages-admins"],
  ] as const)(
    "%s",
    (_name, owner, target, editName, editRole, record, accessButton, deleteEmployee, authorizedProjects, permissions) => {
      expect(employeeCardView(owner, target, 2)).toEqual({
        editName,
        editRole,
        record,
        accessButton,
        deleteEmployee,
        authorizedProjects,
        permissions,
      });
    },
  );

  it("leaves an administrator without the direct-message switch when no business is in effect", () => {
    expect(employeeCardView(false, MEMBER, null).permissions).toBe("owner-manages-admins");
  });
});
