import { AlarmClock, CalendarClock, ChevronDown, ChevronUp, History, Trash2 } from "lucide-react";
import { formButtonClass, secondaryButtonClass } from "@/components/form";
import type { Lead } from "@/records/leads";
import { followUpStatus, lastContactText } from "../lib/leadDates";
import { statusWord } from "../lib/activityText";
import { LeadActivityTimeline } from "./LeadActivityTimeline";

export interface LeadCardProps {
  lead: Lead;
  expanded: boolean;
  /** True while such a request runs for any lead. */
  deleting: boolean;
  converting: boolean;
  archiving: boolean;
  restoring: boolean;
  onToggle: () => void;
  onEdit: () => void;
  onLogActivity: () => void;
  onConvert: () => void;
  onOpenProject: () => void;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
}

const actionClass = `${formButtonClass} disabled:cursor-not-allowed`;

/** One lead: a summary row that opens to contact details, actions and the activity timeline. */
export function LeadCard(props: LeadCardProps) {
  const { lead, expanded } = props;
  const followUp = followUpStatus(lead.next_follow_up_date);
  const contact = [lead.phone, lead.email].filter(Boolean).join(" · ");
  const Chevron = expanded ? ChevronUp : ChevronDown;
  const FollowUpIcon = followUp.overdue ? AlarmClock : CalendarClock;
  const converted = lead.status === "converted";
  return (
    <article aria-label={lead.customer_name} data-lead-id={lead.id} className="rounded-xl border border-ink/10 bg-surface p-3">
      <div className="flex flex-wrap items-center gap-3">
        <button
          type="button"
          aria-label={`${expanded ? "Collapse" : "Expand"} lead ${lead.customer_name}`}
          aria-expanded={expanded}
          onClick={props.onToggle}
          className="flex min-h-11 min-w-0 flex-1 items-center gap-2 rounded-lg px-1 text-left hover:bg-ink/5"
        >
          <Chevron aria-hidden="true" className="h-4 w-4 shrink-0" />
          <span className="truncate font-semibold">{lead.customer_name}</span>
          <span className="rounded-full bg-ink/10 px-2 py-0.5 text-xs font-medium">{statusWord(lead.status)}</span>
          {lead.project_name && <span className="truncate text-sm text-graphite">{lead.project_name}</span>}
        </button>
        <div className="flex flex-wrap items-center gap-3 text-sm text-graphite">
          <span className="flex items-center gap-1">
            <History aria-hidden="true" className="h-4 w-4" />
            {lastContactText(lead.last_contact_date)}
          </span>
          <span className={`flex items-center gap-1 ${followUp.overdue ? "font-semibold text-amber-700" : ""}`}>
            <FollowUpIcon aria-hidden="true" className="h-4 w-4" />
            {followUp.label}
          </span>
          {!lead.archived_at && (
            <button type="button" className={secondaryButtonClass} onClick={props.onLogActivity}>
              Log Activity
            </button>
          )}
        </div>
      </div>
      {expanded && (
        <div className="mt-3 space-y-3 border-t border-ink/10 pt-3">
          <p className="text-sm">{contact || "No contact details"}</p>
          {lead.opportunity_description && (
            <p className="text-sm whitespace-pre-line text-graphite">{lead.opportunity_description}</p>
          )}
          <div className="flex flex-wrap items-center gap-2">
            {converted ? (
              <>
                <button type="button" className={actionClass} onClick={props.onOpenProject}>
                  Open Project
                </button>
                {lead.archived_at ? (
                  <button type="button" className={actionClass} disabled={props.restoring} onClick={props.onRestore}>
                    Restore Lead
                  </button>
                ) : (
                  <button type="button" className={actionClass} disabled={props.archiving} onClick={props.onArchive}>
                    Archive Lead
                  </button>
                )}
              </>
            ) : (
              <>
                <button type="button" className={actionClass} onClick={props.onEdit}>
                  Edit Lead
                </button>
                <button type="button" className={actionClass} disabled={props.converting} onClick={props.onConvert}>
                  Convert to Project
                </button>
              </>
            )}
            <button
              type="button"
              aria-label={`Delete lead ${lead.customer_name}`}
              disabled={props.deleting}
              onClick={props.onDelete}
              className="ml-auto inline-flex h-11 w-11 items-center justify-center rounded-lg text-red-700 hover:bg-red-50 disabled:opacity-50"
            >
              <Trash2 aria-hidden="true" className="h-5 w-5" />
            </button>
          </div>
          <LeadActivityTimeline lead={lead} />
        </div>
      )}
    </article>
  );
}
