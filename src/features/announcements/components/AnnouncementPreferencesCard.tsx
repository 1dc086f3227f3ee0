import type { AnnouncementPreferences } from "../api/announcementsApi";

export interface AnnouncementPreferencesCardProps {
  /** The choice last read from the service; undefined while it loads. */
  preferences: AnnouncementPreferences | undefined;
  saving: boolean;
  onChange: (optionalAnnouncements: boolean) => void;
  /** The page shows a heading; the popover's folding section has its own summary. */
  heading: boolean;
}

export function AnnouncementPreferencesCard({ preferences, saving, onChange, heading }: AnnouncementPreferencesCardProps) {
  return (
    <section aria-label="Notification preferences" className="space-y-2 rounded-xl border border-ink/10 bg-surface p-4 text-sm">
      {heading && <h2 className="font-semibold text-ink">Notification preferences</h2>}
      {preferences ? (
        <label className="flex items-center gap-2 text-ink">
          <input
            type="checkbox"
            checked={preferences.optional_announcements}
            disabled={saving}
            onChange={(event) => onChange(event.target.checked)}
          />
          Receive optional announcements
        </label>
      ) : (
        <p className="text-graphite">Loading preferences…</p>
      )}
      <p className="text-graphite">
        Essential account, billing and security notices are always available. Changes apply to future announcements.
      </p>
    </section>
  );
}
