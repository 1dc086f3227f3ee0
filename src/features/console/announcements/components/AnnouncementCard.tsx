import { memo, useId } from "react";
import type { ConsoleAnnouncement, ConsoleId } from "@/features/console/api/consoleRecords";
import { announcementDate, deliveryCountsLine } from "../lib/announcementDelivery";
import { DeliveryDetails } from "./DeliveryDetails";
import { consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

export interface AnnouncementCardProps {
  announcement: ConsoleAnnouncement;
  detailsOpen: boolean;
  onToggleDetails: (announcementId: ConsoleId) => void;
}

/**
 * One sent announcement with its delivery counts. The history is read again
 * every 15 s; the query cache keeps unchanged entries as the same objects, so
 * only the cards whose counts changed draw again.
 */
export const AnnouncementCard = memo(function AnnouncementCard({
  announcement,
  detailsOpen,
  onToggleDetails,
}: AnnouncementCardProps) {
  const headingId = useId();
  return (
    <article aria-labelledby={headingId} className="rounded-xl border border-ink/10 bg-surface p-5 shadow-sm">
      <h4 id={headingId} className="font-semibold break-words text-ink">
        {announcement.title}
      </h4>
      {/* Plain text: line breaks kept, long words wrapped, nothing read as markup. */}
      <p className="mt-2 text-sm whitespace-pre-wrap text-ink [overflow-wrap:anywhere]">{announcement.body}</p>
      <p className="mt-3 text-xs text-graphite">
        {announcementDate(announcement.created_at)} · {announcement.category} · {String(announcement.audience?.target ?? "")}
      </p>
      <p className="mt-1 text-sm text-ink" data-delivery-counts>
        {deliveryCountsLine(announcement)}
      </p>
      <button
        type="button"
        aria-expanded={detailsOpen}
        className={`mt-3 ${consoleSecondaryButtonClass}`}
        onClick={() => onToggleDetails(announcement.id)}
      >
        Delivery details
      </button>
      {detailsOpen && <DeliveryDetails announcementId={announcement.id} />}
    </article>
  );
});
