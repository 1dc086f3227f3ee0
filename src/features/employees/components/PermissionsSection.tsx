import type { WorkspaceUser } from "@/records/workspaceUsers";
import type { PermissionsView } from "../lib/employeeCard";
import { BusinessAccessEditor } from "./BusinessAccessEditor";
import { ChatDmPermission } from "./ChatDmPermission";
import { ModuleAccessEditor } from "./ModuleAccessEditor";

const OWNER_FULL_ACCESS = "Owner has full module access.";

/** The content of the "Permissions" section, as the viewer may see it. */
export function PermissionsSection({
  user,
  view,
  businessId,
}: {
  user: WorkspaceUser;
  view: PermissionsView;
  businessId: number | null;
}) {
  switch (view) {
    case "owner-full-with-business-access":
      return (
        <div className="space-y-6">
          <p className="text-sm text-graphite">{OWNER_FULL_ACCESS}</p>
          <BusinessAccessEditor userId={user.id} />
        </div>
      );
    case "owner-full":
      return <p className="text-sm text-graphite">{OWNER_FULL_ACCESS}</p>;
    case "module-access":
      return <ModuleAccessEditor userId={user.id} />;
    case "direct-messages":
      return user.tenant_user_id !== null && businessId !== null ? (
        <ChatDmPermission key={businessId} tenantUserId={user.tenant_user_id} businessId={businessId} />
      ) : null;
    case "owner-manages-admins":
      return <p className="text-sm text-graphite">Only the Owner can change an Admin’s permissions.</p>;
  }
}
