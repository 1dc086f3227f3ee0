// The announcements inbox: a page of its own and, floating, the shell's popover.
import { apiRequest } from "../../lib/api";
import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export const ANNOUNCEMENTS_QUERY_KEY = ["announcements"] as const;

export interface UnreadAnnouncements {
  count: number;
}

export function getUnreadAnnouncements(): Promise<UnreadAnnouncements> {
  return apiRequest<UnreadAnnouncements>("/announcements/unread");
}

export function AnnouncementsPage({ floating = false, onClose }: { floating?: boolean; onClose?: () => void }) {
  if (!floating) return <FeaturePlaceholder title="Announcements" />;
  return (
    <div className="p-4">
      <div className="flex items-center justify-between gap-2">
        <h2 className="text-base font-semibold">Announcements</h2>
        {onClose && (
          <button type="button" aria-label="Close announcements" onClick={onClose} className="rounded-md px-2 py-1 text-sm">
            ×
          </button>
        )}
      </div>
    </div>
  );
}
