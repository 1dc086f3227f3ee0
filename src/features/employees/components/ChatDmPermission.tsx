import { useState } from "react";
import { ErrorNotice, Notice, primaryButtonClass, BusyButton } from "@/components/form";
import { useChatPeople } from "@/records/chatPeople";
import { useResourceWrite } from "@/records/resourceWrite";
import { employeeWrites } from "../api/employeeWrites";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/** A member's right to start direct messages in one business, as an administrator switches it. */
export function ChatDmPermission({ tenantUserId, businessId }: { tenantUserId: number; businessId: number }) {
  const people = useChatPeople(businessId);
  const [unsaved, setUnsaved] = useState<boolean | null>(null);
  const write = useResourceWrite(employeeWrites.setDirectMessages);
  const saving = write.isPending;
  const [saved, setSaved] = useState(false);

  if (people.isPending) return <p role="status">Loading permissions…</p>;
  if (people.isError) return <ErrorNotice>Unable to load permissions.</ErrorNotice>;
  const person = people.data.people.find((entry) => entry.id === tenantUserId);
  if (!person || !person.can_manage_permission)
    return <p className="text-sm text-graphite">The Owner manages this employee’s permissions.</p>;

  const value = unsaved ?? person.may_initiate;
  async function save() {
    setSaved(false);
    if (!(await write.run({ tenantUserId, businessId, allowed: value })).ok) return;
    setUnsaved(null);
    setSaved(true);
  }

  return (
    <div className="space-y-3">
      {saved ? <Notice>Permissions saved.</Notice> : null}
      {write.error ? <ErrorNotice>{write.error}</ErrorNotice> : null}
      <label className="flex items-center gap-2 text-sm text-ink">
        <input
          type="checkbox"
          checked={value}
          disabled={saving}
          onChange={(event) => {
            setSaved(false);
            setUnsaved(event.target.checked);
          }}
        />
        New DM
      </label>
      <p className="text-sm text-graphite">General is available to everyone. New DM starts private conversations.</p>
      <BusyButton
        busy={saving}
        type="button"
        className={primaryButtonClass + DISABLED}
        disabled={saving}
        onClick={() => void save()}
      >
        Save permissions
      </BusyButton>
    </div>
  );
}
