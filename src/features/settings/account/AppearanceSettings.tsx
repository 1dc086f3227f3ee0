import { useState } from "react";
import { useAppearance } from "@/lib/navigation/appearance";
import { formButtonClass } from "@/components/form";
import { SettingsSwitch } from "../components/SettingsSwitch";

/** The dark-mode switch, kept per e-mail address on the service and on this device. */
export function AppearanceSettings({ account }: { account: string | undefined }) {
  const { appearance, query, save } = useAppearance(account);
  const [saving, setSaving] = useState(false);
  const [saveFailed, setSaveFailed] = useState(false);
  // When a save last succeeded: a failed read older than that is no longer worth a message.
  const [savedAt, setSavedAt] = useState(0);
  const dark = appearance === "dark";

  const toggle = async () => {
    setSaving(true);
    setSaveFailed(false);
    try {
      await save(dark ? "light" : "dark");
      setSavedAt(Date.now());
    } catch {
      setSaveFailed(true);
    } finally {
      setSaving(false);
    }
  };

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
          onClick={() => void toggle()}
          className="ml-auto"
        />
      </div>
      {saving ? <p className="text-sm text-graphite">Saving appearance…</p> : null}
      {saveFailed ? (
        <p role="alert" className="text-sm text-red-700">
          Appearance could not be saved. Please try again.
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
