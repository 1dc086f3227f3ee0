// The leads whose follow-up is due today or overdue, as dashboard rows.
import type { Lead } from "@/records/leads";
import { joinSubtitle, type WidgetRow } from "./summaryWidgets";

type FollowUpLead = Pick<
  Lead,
  "id" | "customer_name" | "project_name" | "status" | "archived_at" | "next_follow_up_date" | "next_follow_up_time"
>;

/** Open leads (active or waiting, not archived) with a follow-up on or before today, earliest first, then by id. */
export function dueFollowUps<T extends FollowUpLead>(leads: readonly T[], today: string): T[] {
  return leads
    .filter(
      (lead) =>
        !lead.archived_at &&
        (lead.status === "active" || lead.status === "waiting") &&
        Boolean(lead.next_follow_up_date) &&
        (lead.next_follow_up_date as string) <= today,
    )
    .sort((a, b) => {
      const byDate = (a.next_follow_up_date as string).localeCompare(b.next_follow_up_date as string);
      return byDate !== 0 ? byDate : a.id - b.id;
    });
}

export function followUpRows(leads: readonly FollowUpLead[], today: string): WidgetRow[] {
  return dueFollowUps(leads, today).map((lead) => {
    const date = lead.next_follow_up_date as string;
    return {
      key: String(lead.id),
      title: lead.customer_name,
      subtitle: joinSubtitle(
        date < today ? `Overdue · ${date}` : "Due today",
        lead.next_follow_up_time ? lead.next_follow_up_time.slice(0, 5) : null,
        lead.project_name,
      ),
      to: `/app/leads?${new URLSearchParams({ leadId: String(lead.id) })}`,
    };
  });
}
