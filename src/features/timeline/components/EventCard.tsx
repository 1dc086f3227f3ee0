import { memo } from "react";
import { FilePen, StickyNote, Trash2 } from "lucide-react";
import { BusinessBadge, type BadgeBusiness } from "@/components/BusinessBadge";
import type { TimelineEvent } from "../api/timelineApi";
import { authorOfEvent } from "../lib/eventDetails";
import { categoryLabel, eventTypeLabel, objectTypeLabel } from "../lib/timelineLabels";

const TIME = new Intl.DateTimeFormat(undefined, { hour: "numeric", minute: "2-digit" });
const chipClass = "rounded-md border border-ink/10 bg-linen px-2 py-0.5 text-xs font-semibold text-graphite";

function EventIcon({ eventType }: { eventType: string }) {
  if (eventType === "delete") return <Trash2 aria-hidden="true" className="h-5 w-5 shrink-0 text-danger" />;
  if (eventType === "note") return <StickyNote aria-hidden="true" className="h-5 w-5 shrink-0 text-pine" />;
  return <FilePen aria-hidden="true" className="h-5 w-5 shrink-0 text-pine" />;
}

export const EventCard = memo(function EventCard({ event, business }: { event: TimelineEvent; business: BadgeBusiness | null }) {
  return (
    <article aria-label={event.summary} className="flex gap-3 rounded-lg border border-ink/10 bg-surface p-3">
      <EventIcon eventType={event.event_type} />
      <div className="min-w-0 flex-1 space-y-1">
        <div className="flex flex-wrap items-center gap-1.5">
          <span className={chipClass}>{categoryLabel(event.category)}</span>
          <span className={chipClass}>{eventTypeLabel(event.event_type)}</span>
          <span className={chipClass}>{`${objectTypeLabel(event.object_type)} #${event.object_id}`}</span>
          <BusinessBadge business={business} compact />
        </div>
        <h4 data-preserve-case="" className="text-sm font-semibold whitespace-pre-line text-ink">
          {event.summary}
        </h4>
        <p className="text-xs text-graphite">
          {[event.object_title, TIME.format(new Date(event.occurred_at)), authorOfEvent(event)].join(" · ")}
        </p>
        {event.note && <p className="text-sm whitespace-pre-line text-ink">{event.note}</p>}
      </div>
    </article>
  );
});
