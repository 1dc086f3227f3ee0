// Which leads a member sees, in which colour, and the open follow-ups the
// calendar lists among its records.
import { businessesOf } from "./businesses.mjs";
import { DEFAULT_LEADS_COLOR, LEADS, LEADS_COLORS, hasOpenFollowUp } from "../store/seed/leads.mjs";

/** The ids of the businesses whose leads the user works with: those they work in (personal entries hold no leads). */
export function leadBusinessIds(store, customer, user) {
  return new Set(
    businessesOf(store, customer, user)
      .filter((business) => !business.is_personal)
      .map((business) => business.id),
  );
}

/** The leads a member sees: every lead of the businesses they work in. */
export function leadsSeenBy(store, customer, user) {
  const businesses = leadBusinessIds(store, customer, user);
  return store.table(LEADS).where((lead) => lead.customer_id === customer.id && businesses.has(lead.business_id));
}

/** The user's colour of leads in the calendar. */
export function leadsColorOf(store, user) {
  return store.table(LEADS_COLORS).where((entry) => entry.user_id === user.id)[0]?.color ?? DEFAULT_LEADS_COLOR;
}

/** The open follow-ups due within the range, as the calendar range lists them, in the user's leads colour. */
export function leadFollowUpsIn(store, customer, user, start, end) {
  const color = leadsColorOf(store, user);
  return leadsSeenBy(store, customer, user)
    .filter((lead) => hasOpenFollowUp(lead) && lead.next_follow_up_date >= start && lead.next_follow_up_date <= end)
    .sort((a, b) => a.next_follow_up_date.localeCompare(b.next_follow_up_date) || a.id - b.id)
    .map((lead) => ({
      lead_id: lead.id,
      business_id: lead.business_id,
      title: `Follow up: ${lead.customer_name}${lead.project_name ? ` · ${lead.project_name}` : ""}`,
      due_on: lead.next_follow_up_date,
      display_color: color,
    }));
}
