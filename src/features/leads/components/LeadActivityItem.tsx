import type { LeadActivity } from "@/records/leads";
import { appointmentSummary, statusWord } from "../lib/activityText";
import { activityTypeLabel } from "../lib/leadVocabulary";

interface LeadActivityItemProps {
  activity: LeadActivity;
  isLatest: boolean;
  onEdit: () => void;
}

const dateTime = new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short" });

/** Whether a timeline entry offers "Edit": an appointment of the user's that is not cancelled. */
export function isEditableActivity(activity: LeadActivity): boolean {
  return !activity.is_system && activity.appointment_status !== null && activity.appointment_status !== "cancelled";
}

/** One entry of a lead's activity timeline. */
export function LeadActivityItem({ activity, isLatest, onEdit }: LeadActivityItemProps) {
  const occurred = new Date(activity.occurred_at);
  return (
    <li className="relative pl-5">
      <span
        aria-hidden="true"
        data-latest={isLatest ? "" : undefined}
        className={`absolute top-1.5 left-0 h-2.5 w-2.5 rounded-full ${isLatest ? "bg-icon-accent" : "bg-ink/25"}`}
      />
      <div className="flex flex-wrap items-baseline gap-x-3 gap-y-1">
        <span className="font-semibold">{activityTypeLabel(activity.activity_type)}</span>
        <span className="text-sm text-graphite">By {activity.actor_name}</span>
        <time dateTime={activity.occurred_at} className="text-sm text-graphite">
          {Number.isNaN(occurred.getTime()) ? activity.occurred_at : dateTime.format(occurred)}
        </time>
        {isEditableActivity(activity) && (
          <button
            type="button"
            onClick={onEdit}
            className="ml-auto rounded-md border border-ink/15 px-2 py-1 text-sm font-semibold hover:bg-ink/5"
          >
            Edit
          </button>
        )}
      </div>
      {activity.outcome && <p className="text-sm">{activity.outcome}</p>}
      {activity.note && <p className="text-sm whitespace-pre-line text-graphite">{activity.note}</p>}
      {activity.appointment_date && (
        <div className="mt-1 rounded-lg border border-ink/10 bg-linen px-3 py-2 text-sm">
          <p className="font-medium">Scheduled activity · {activity.appointment_status ?? "scheduled"}</p>
          <p>{appointmentSummary(activity)}</p>
        </div>
      )}
      {activity.previous_status !== activity.next_status && (
        <p className="text-sm">
          Status {statusWord(activity.previous_status)} → {statusWord(activity.next_status)}
        </p>
      )}
    </li>
  );
}
