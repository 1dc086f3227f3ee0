import { useNavigate } from "react-router";
import { secondaryButtonClass } from "@/components/form";
import type { Announcement, AnnouncementReceiptAction } from "../api/announcementsApi";
import { announcementLinks, announcementStatusWord, formatAnnouncementDate } from "../lib/announcementView";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

export interface AnnouncementCardProps {
  announcement: Announcement;
  /** While any receipt is being saved, both receipt buttons wait. */
  saving: boolean;
  onReceipt: (action: AnnouncementReceiptAction) => void;
  /** Called after a link button has moved to its address (the popover closes). */
  onNavigate?: () => void;
}

export function AnnouncementCard({ announcement, saving, onReceipt, onNavigate }: AnnouncementCardProps) {
  const navigate = useNavigate();
  const links = announcementLinks(announcement.body);
  return (
    <article aria-label={announcement.title} className="space-y-2 rounded-xl border border-ink/10 bg-surface p-4">
      <h3 className="font-semibold break-words text-ink">{announcement.title}</h3>
      <p className="text-xs text-graphite">
        {announcement.category} · {formatAnnouncementDate(announcement.created_at)}
        {announcementStatusWord(announcement)}
      </p>
      <p className="text-sm break-words whitespace-pre-line text-ink">{announcement.body}</p>
      {(links.length > 0 || !announcement.read_at || !announcement.dismissed_at) && (
        <div className="flex flex-wrap gap-2 pt-1">
          {links.map(({ address, label }) => (
            <button
              key={address}
              type="button"
              className={secondaryButtonClass}
              onClick={() => {
                navigate(address);
                onNavigate?.();
              }}
            >
              {label}
            </button>
          ))}
          {!announcement.read_at && (
            <button type="button" className={secondaryButtonClass + DISABLED} disabled={saving} onClick={() => onReceipt("read")}>
              Mark as Read
            </button>
          )}
          {!announcement.dismissed_at && (
            <button
              type="button"
              className={secondaryButtonClass + DISABLED}
              disabled={saving}
              onClick={() => onReceipt("dismiss")}
            >
              Dismiss
            </button>
          )}
        </div>
      )}
    </article>
  );
}
