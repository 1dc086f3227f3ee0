import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { WorkspaceUser } from "@/records/workspaceUsers";

interface FolderPeopleChoicesProps {
  people: readonly WorkspaceUser[];
  chosenIds: readonly number[];
  disabled: boolean;
  onToggle: (tenantUserId: number, on: boolean) => void;
}

/**
 * One box per person who may be given a folder. Every user of the workspace,
 * inactive ones too, has a box, so they are drawn a page at a time; the choice
 * is held by the dialog, so a chosen person not drawn stays chosen.
 */
export function FolderPeopleChoices({ people, chosenIds, disabled, onToggle }: FolderPeopleChoicesProps) {
  const { shown, more } = usePagedCount(people.length);
  return (
    <>
      {people.slice(0, shown).map((user) => (
        <label key={user.id} className="flex items-center gap-2">
          <input
            type="checkbox"
            checked={chosenIds.includes(user.tenant_user_id!)}
            disabled={disabled}
            onChange={(event) => onToggle(user.tenant_user_id!, event.target.checked)}
          />
          {(user.full_name || user.email) + (user.is_active ? "" : " (Inactive)")}
        </label>
      ))}
      <ShowMore shown={shown} total={people.length} onMore={more} />
    </>
  );
}
