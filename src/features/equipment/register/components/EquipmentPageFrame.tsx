import type { ReactNode } from "react";
import { Plus } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import { primaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";
import type { EquipmentScope } from "@/features/equipment/api/equipmentRecords";

interface EquipmentPageFrameProps {
  businesses: Business[];
  scope: EquipmentScope;
  archived: boolean;
  showNew: boolean;
  onNew: () => void;
  onScopeChange: (scope: EquipmentScope) => void;
  onArchivedChange: (archived: boolean) => void;
  children: ReactNode;
}

/** The page's frame, headed by the title with "New Equipment", the workspace select and the Active / Archived switch. */
export function EquipmentPageFrame(props: EquipmentPageFrameProps) {
  const { businesses, scope, archived } = props;
  return (
    <PageFrame
      title="Equipment Manager"
      titleAccessory={
        props.showNew ? (
          <button type="button" className={primaryButtonClass} onClick={props.onNew}>
            <Plus aria-hidden="true" className="size-4" />
            New Equipment
          </button>
        ) : null
      }
      actions={
        <>
          <select
            aria-label="Workspace"
            value={String(scope)}
            onChange={(event) => props.onScopeChange(event.target.value === "all" ? "all" : Number(event.target.value))}
          >
            <option value="all">All Businesses</option>
            {businesses.map((business) => (
              <option key={business.id} value={business.id}>
                {business.name}
              </option>
            ))}
          </select>
          <div role="group" aria-label="View" className="flex gap-1">
            <button type="button" aria-pressed={!archived} onClick={() => props.onArchivedChange(false)}>
              Active
            </button>
            <button type="button" aria-pressed={archived} onClick={() => props.onArchivedChange(true)}>
              Archived
            </button>
          </div>
        </>
      }
    >
      {props.children}
    </PageFrame>
  );
}
