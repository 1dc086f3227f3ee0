import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import { type Lead, type LeadActivity, useLeadActivities } from "@/records/leads";
import { rereadLeadCalendarActivities } from "../api/leadCalendarActivities";
import { formatLongDate } from "../lib/leadDates";
import { EditLeadActivityDialog } from "./EditLeadActivityDialog";
import { LeadActivityItem } from "./LeadActivityItem";

/** The history of an expanded lead, newest first, with the follow-up reminder on top. */
export function LeadActivityTimeline({ lead }: { lead: Lead }) {
  const queryClient = useQueryClient();
  const activities = useLeadActivities(lead.id);
  const [editing, setEditing] = useState<LeadActivity | null>(null);
  const [notice, setNotice] = useState("");
  const headingId = `lead-${lead.id}-timeline`;
  const list = activities.data ?? [];
  // A lead's history only grows, and Expand All opens many timelines at once: draw a page at a time.
  const { shown, more } = usePagedCount(list.length);

  // The write reads the history and the calendar again once this is done.
  async function saved(activity: LeadActivity) {
    setEditing(null);
    await rereadLeadCalendarActivities(queryClient, [lead.id]);
    setNotice(
      activity.appointment_status === "scheduled"
        ? "Activity saved. Scheduled item updated. 1 Calendar Synchronization change pending."
        : "Activity saved. Scheduled item removed. 1 Calendar Synchronization cleanup pending.",
    );
  }

  return (
    <section aria-labelledby={headingId} className="rounded-lg border border-ink/10 p-3">
      <div className="flex items-baseline justify-between gap-3">
        <h3 id={headingId} className="font-semibold">
          Activity Timeline
        </h3>
        <span className="text-xs text-graphite">Newest first</span>
      </div>
      <p role="status" className="text-sm text-green-800 empty:hidden">
        {notice}
      </p>
      {activities.isPending && <p className="text-sm text-graphite">Loading activity timeline…</p>}
      {activities.isError && <p className="text-sm text-red-700">Activity timeline could not be loaded.</p>}
      <ol className="mt-2 space-y-3">
        {lead.next_follow_up_date && (
          <li className="relative pl-5">
            <span aria-hidden="true" className="absolute top-1.5 left-0 h-2.5 w-2.5 rounded-full bg-icon-accent" />
            <p className="text-xs font-semibold tracking-wide text-graphite uppercase">Lead follow-up reminder</p>
            <p className="text-sm">
              {formatLongDate(lead.next_follow_up_date)}
              {lead.next_follow_up_time ? ` at ${lead.next_follow_up_time.slice(0, 5)}` : ""}
            </p>
          </li>
        )}
        {list.slice(0, shown).map((activity, index) => (
          <LeadActivityItem
            key={activity.id}
            activity={activity}
            isLatest={index === 0 && !lead.next_follow_up_date}
            onEdit={() => setEditing(activity)}
          />
        ))}
      </ol>
      <ShowMore shown={shown} total={list.length} onMore={more} />
      {!activities.isPending && list.length === 0 && <p className="text-sm text-graphite">No activity has been logged yet.</p>}
      {editing && <EditLeadActivityDialog activity={editing} onClose={() => setEditing(null)} onSaved={saved} />}
    </section>
  );
}
