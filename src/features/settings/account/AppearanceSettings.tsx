import { useState } from "react";
import { useAppearance } from "@/lib/navigation/appearance";
import { formButtonClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { APPEARANCE_NOT_SAVED, appearanceWrites } from "../api/appearanceWrites";
import { SettingsSwitch } from "../components/SettingsSwitch";

/** The dark-mode switch, kept per e-mail address on the service and on this device. */
export function AppearanceSettings({ account }: { account: string | undefined }) {
  const { appearance, query, save } = useAppearance(account);
  // When a save last succeeded: a failed read older than that is no longer worth a message.
  const [savedAt, setSavedAt] = useState(0);
  const change = useResourceWrite(appearanceWrites.save, { onSuccess: () => setSavedAt(Date.now()) });
  const saving = change.isPending;
  const dark = appearance === "dark";

  const toggle = () => void change.run({ save, appearance: dark ? "light" : "dark" });

  return (
    <div className="space-y-3">
      <div className="flex items-center gap-3">
        <span id="dark-mode-label" className="font-medium text-ink">
          Dark mode
        </span>
        <span className="text-sm text-graphite">{dark ? "On" : "Off"}</span>
        <SettingsSwitch
          checked={dark}
          aria-labelledby="dark-mode-label"
          disabled={!account || saving}
          onClick={toggle}
          className="ml-auto"
        />
      </div>
      {saving ? <p className="text-sm text-graphite">Saving appearance…</p> : null}
      {change.error ? (
        <p role="alert" className="text-sm text-red-700">
          {APPEARANCE_NOT_SAVED}
        </p>
      ) : null}
      {query.isError && query.errorUpdatedAt > savedAt ? (
        <div role="alert" className="flex flex-wrap items-center gap-3 text-sm text-red-700">
          Unable to load your saved appearance.
          <button type="button" className={formButtonClass} onClick={() => void query.refetch()}>
            Try again
          </button>
        </div>
      ) : null}
    </div>
  );
}
