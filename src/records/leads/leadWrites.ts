/**
 * The writes of leads, their activities and the leads colour. A write of a
 * lead can change every list named in `LEAD_WRITE_REFRESHES`: the leads page
 * reads them again after each, together with the calendar activities of the
 * leads it touched, which no key names (features/leads/api/refreshLeadQueries).
 */
import { businessKeys } from "@/records/businesses";
import { calendarKeys } from "@/records/calendar";
import { commandCenterKeys } from "@/records/commandCenter";
import { projectItemKeys, projectKeys, projectSectionKeys } from "@/records/projects";
import { writeOptions } from "@/records/resourceWrite";
import {
  archiveLead,
  convertLead,
  createLead,
  deleteLead,
  leadKeys,
  logLeadActivity,
  restoreLead,
  saveLeadsColor,
  updateLead,
  updateLeadActivity,
} from "./leadsApi";
import type { LeadActivity, LeadActivityInput, LeadActivityUpdate, LeadInput } from "./leadRecords";

export const LEAD_SAVE_FAILED_TEXT = "The lead could not be saved.";
export const LEADS_COLOR_FAILED_TEXT = "Color could not be saved. Try again.";

/** Every list a write of a lead can change: its pipeline, follow-up items, calendar, converted project and workspace. */
export const LEAD_WRITE_REFRESHES = [
  leadKeys.all,
  commandCenterKeys.all,
  commandCenterKeys.items,
  calendarKeys.all,
  projectKeys.all,
  projectItemKeys.all,
  projectSectionKeys.all,
  businessKeys.all,
] as const;

// No `refreshes` of their own: the leads page's refresh after each (refreshLeadQueries) reads these lists and then
// the calendar activities of the leads the write touched, which depend on the lead list read first.
const leadWrite = <TInput, TResult>(write: (input: TInput) => Promise<TResult>) =>
  writeOptions({ write, failureText: LEAD_SAVE_FAILED_TEXT });

export const leadWrites = {
  create: leadWrite((body: LeadInput) => createLead(body)),
  update: leadWrite(({ leadId, body }: { leadId: number; body: LeadInput }) => updateLead(leadId, body)),
  convert: leadWrite((leadId: number) => convertLead(leadId)),
  archive: leadWrite((leadId: number) => archiveLead(leadId)),
  restore: leadWrite((leadId: number) => restoreLead(leadId)),
  remove: leadWrite((leadId: number) => deleteLead(leadId)),
  /** The logged activity heads the lead's history at once; the lead's own lists follow as for any lead write. */
  logActivity: writeOptions({
    write: ({ leadId, body }: { leadId: number; body: LeadActivityInput }) => logLeadActivity(leadId, body),
    failureText: LEAD_SAVE_FAILED_TEXT,
    storeAnswer: (queryClient, answer, { leadId }) =>
      queryClient.setQueryData<LeadActivity[]>(leadKeys.activities(leadId), (list) => [answer.activity, ...(list ?? [])]),
    refreshes: ({ leadId }) => [leadKeys.activities(leadId)],
  }),
  updateActivity: writeOptions({
    write: ({ leadId, activityId, body }: { leadId: number; activityId: number; body: LeadActivityUpdate }) =>
      updateLeadActivity(leadId, activityId, body),
    failureText: LEAD_SAVE_FAILED_TEXT,
    refreshes: ({ leadId }) => [leadKeys.activities(leadId), calendarKeys.all],
  }),
  /** The colour of lead items in the calendar: kept for the user of `token` as the service stored it. */
  saveColor: writeOptions({
    write: ({ color }: { token: string | null; color: string }) => saveLeadsColor(color),
    failureText: LEADS_COLOR_FAILED_TEXT,
    storeAnswer: (queryClient, stored, { token }) => queryClient.setQueryData(leadKeys.color(token), stored),
    refreshes: [calendarKeys.all],
  }),
};
