import { useState } from "react";
import { ErrorNotice, Notice, primaryButtonClass, BusyButton } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { useUserPermissions, type PermissionOverrides } from "@/records/workspaceUsers";
import { errorText } from "@/lib/errorText";
import { PERMISSION_AREAS } from "@/lib/permissions";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { areaTicked, downloadEditable, downloadTicked, newDmTicked, overridesToSave } from "../lib/permissionSwitches";
import { BusinessAccessEditor } from "./BusinessAccessEditor";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const checkboxRow = "flex items-center gap-2 text-sm text-ink";

/** The owner's editor of a user's module access, download and direct-message rights, and business access. */
export function ModuleAccessEditor({ userId }: { userId: string }) {
  const stored = useUserPermissions(userId);
  const [unsaved, setUnsaved] = useState<PermissionOverrides>({});
  const write = useResourceWrite(employeeWrites.setPermissions);
  const saving = write.isPending;
  const [saved, setSaved] = useState(false);

  const data = stored.isError ? undefined : stored.data;
  const flip = (key: keyof PermissionOverrides, value: boolean) => {
    setSaved(false);
    setUnsaved((current) => ({ ...current, [key]: value }));
  };

  async function save() {
    if (!data || saving) return;
    setSaved(false);
    // On a failure the touched switches stay, so the owner can try again; on success the
    // boxes switch to the stored state once it has been read again.
    if (!(await write.run({ userId, overrides: overridesToSave(data, unsaved) })).ok) return;
    setUnsaved({});
    setSaved(true);
  }

  return (
    <div className="space-y-6">
      <BusinessAccessEditor userId={userId} />
      <section aria-labelledby={`module-access-${userId}`} className="space-y-3">
        <h3 id={`module-access-${userId}`} className="font-semibold text-ink">
          Module Access
        </h3>
        <p className="text-sm text-graphite">
          Time Clock, Timesheet, assigned Projects, General Chat and Settings are always available. Forms appear only when
          assigned and access is enabled.
        </p>
        {saved ? <Notice>Permissions saved. Changes apply to new requests immediately.</Notice> : null}
        {stored.isError ? <ErrorNotice>{errorText(stored.error, REQUEST_FAILED_MESSAGE)}</ErrorNotice> : null}
        {write.error ? <ErrorNotice>{write.error}</ErrorNotice> : null}
        {data ? (
          <div className="grid gap-2 sm:grid-cols-2">
            {PERMISSION_AREAS.map((area) => (
              <div key={area.key} className="space-y-1">
                <label className={checkboxRow}>
                  <input
                    type="checkbox"
                    checked={areaTicked(data, unsaved, area.key)}
                    onChange={(event) => flip(area.key, event.target.checked)}
                  />
                  {area.label}
                </label>
                {area.key === "documents" ? (
                  <label className={checkboxRow + " ml-6" + (downloadEditable(data, unsaved) ? "" : " opacity-50")}>
                    <input
                      type="checkbox"
                      checked={downloadTicked(data, unsaved)}
                      disabled={!downloadEditable(data, unsaved)}
                      onChange={(event) => flip("documents_download", event.target.checked)}
                    />
                    Allow Download
                  </label>
                ) : null}
              </div>
            ))}
            {!data.is_owner ? (
              <label className={checkboxRow}>
                <input
                  type="checkbox"
                  checked={newDmTicked(data, unsaved)}
                  onChange={(event) => flip("chat_initiate", event.target.checked)}
                />
                New DM
              </label>
            ) : null}
          </div>
        ) : null}
        <BusyButton
          busy={saving}
          type="button"
          className={primaryButtonClass + DISABLED}
          disabled={saving || stored.isPending || stored.isError}
          onClick={() => void save()}
        >
          Save permissions
        </BusyButton>
      </section>
    </div>
  );
}
