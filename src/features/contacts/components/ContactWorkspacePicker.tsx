import type { Business } from "@/records/businesses";
import { usePersonalWorkspace } from "@/records/personalWorkspace";
import { choosePersonalWorkspace, isPersonalWorkspaceChosen, toggleBusiness } from "../lib/workspaceChoice";

export interface ContactWorkspacePickerProps {
  businesses: Business[];
  selectedBusinessIds: number[];
  onChange: (businessIds: number[]) => void;
}

function WorkspaceButton({
  name,
  color,
  pressed,
  onPress,
}: {
  name: string;
  color: string;
  pressed: boolean;
  onPress: () => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={pressed}
      onClick={onPress}
      className={`inline-flex min-h-9 max-w-full items-center gap-2 rounded-full border px-3 text-sm font-semibold transition ${
        pressed ? "border-transparent bg-pine text-icon-inverse" : "border-ink/15 bg-surface text-ink hover:bg-ink/5"
      }`}
    >
      <span
        aria-hidden="true"
        data-workspace-dot=""
        className="size-2.5 shrink-0 rounded-full"
        style={{ backgroundColor: pressed ? "#ffffff" : color }}
      />
      <span className="min-w-0 truncate">{name}</span>
    </button>
  );
}

/** Links a contact to the personal workspace or to any of the user's businesses. */
export function ContactWorkspacePicker({ businesses, selectedBusinessIds, onChange }: ContactWorkspacePickerProps) {
  const { workspace } = usePersonalWorkspace();
  return (
    <div>
      <h3 className="mb-1.5 text-xs font-semibold tracking-wide text-graphite uppercase">Workspace</h3>
      <div role="group" aria-label="Contact Workspace" className="flex flex-wrap gap-2">
        <WorkspaceButton
          name={workspace.name}
          color={workspace.color}
          pressed={isPersonalWorkspaceChosen(selectedBusinessIds, businesses)}
          onPress={() => onChange(choosePersonalWorkspace(businesses))}
        />
        {businesses
          .filter((business) => !business.is_personal)
          .map((business) => (
            <WorkspaceButton
              key={business.id}
              name={business.name}
              color={business.color}
              pressed={selectedBusinessIds.includes(business.id)}
              onPress={() => onChange(toggleBusiness(selectedBusinessIds, business.id, businesses))}
            />
          ))}
      </div>
    </div>
  );
}
