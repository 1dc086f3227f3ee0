import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { Field, formInputClass, formSelectClass } from "@/components/form";
import { type Lead, type LeadActivity, leadKeys, logLeadActivity } from "@/records/leads";
import { CUSTOM_OUTCOME, initialLogActivityValues, logActivityBody, logActivityProblem, type LogActivityValues } from "../lib/activityForms";
import { followUpDateFromChoice, formatLongDate } from "../lib/leadDates";
import { leadErrorText } from "../lib/leadErrorText";
import { CHOOSABLE_LEAD_STATUSES, FOLLOW_UP_CHOICES, LEAD_ACTIVITY_TYPES, LEAD_OUTCOME_CHOICES, SCHEDULABLE_ACTIVITY_TYPES } from "../lib/leadVocabulary";
import { ActivityDialogFrame } from "./ActivityDialogFrame";

interface LogLeadActivityDialogProps {
  lead: Lead;
  businessTimezone: string;
  onClose: () => void;
  onSaved: (lead: Lead, activity: LeadActivity) => void | Promise<void>;
}

/** Logs what happened with a lead, and moves its follow-up, status or schedules an appointment. */
export function LogLeadActivityDialog({ lead, businessTimezone, onClose, onSaved }: LogLeadActivityDialogProps) {
  const queryClient = useQueryClient();
  const [values, setValues] = useState<LogActivityValues>(() => initialLogActivityValues(lead));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = <K extends keyof LogActivityValues>(key: K, value: LogActivityValues[K]) => setValues((current) => ({ ...current, [key]: value }));

  const converted = lead.status === "converted";
  const schedulable = SCHEDULABLE_ACTIVITY_TYPES.has(values.activityType);
  const followUpDate = followUpDateFromChoice(values.followUpChoice, values.customFollowUpDate);

  async function save() {
    if (saving) return;
    const problem = logActivityProblem(values);
    if (problem) return setError(problem);
    setSaving(true);
    try {
      const answer = await logLeadActivity(lead.id, logActivityBody(lead, values, businessTimezone));
      setError(null);
      queryClient.setQueryData<LeadActivity[]>(leadKeys.activities(lead.id), (list) => [answer.activity, ...(list ?? [])]);
      await Promise.all([queryClient.invalidateQueries({ queryKey: leadKeys.activities(lead.id) }), onSaved(answer.lead, answer.activity)]);
      setSaving(false);
      onClose();
    } catch (failure) {
      setSaving(false);
      setError(leadErrorText(failure));
    }
  }

  return (
    <ActivityDialogFrame
      kicker="Lead activity"
      heading={`Log Activity — ${lead.customer_name}`}
      subheading={lead.project_name}
      closeLabel="Close activity dialog"
      cancelLabel="Cancel"
      saving={saving}
      error={error}
      onClose={onClose}
      onSave={() => void save()}
    >
      <Field label="Activity Type">
        <select
          className={formSelectClass}
          value={values.activityType}
          onChange={(event) => setValues((current) => ({ ...current, activityType: event.target.value, schedule: SCHEDULABLE_ACTIVITY_TYPES.has(event.target.value) }))}
        >
          {LEAD_ACTIVITY_TYPES.map((type) => (
            <option key={type.value} value={type.value}>
              {type.label}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Outcome (optional)">
        <select className={formSelectClass} value={values.outcome} onChange={(event) => set("outcome", event.target.value)}>
          <option value="">No outcome selected</option>
          {LEAD_OUTCOME_CHOICES.map((choice) => (
            <option key={choice} value={choice}>
              {choice}
            </option>
          ))}
          <option value={CUSTOM_OUTCOME}>Custom</option>
        </select>
      </Field>
      {values.outcome === CUSTOM_OUTCOME && (
        <Field label="Custom Outcome">
          <input type="text" className={formInputClass} value={values.customOutcome} onChange={(event) => set("customOutcome", event.target.value)} />
        </Field>
      )}
      <Field label="Notes (optional)">
        <textarea rows={3} className={formInputClass} value={values.note} onChange={(event) => set("note", event.target.value)} />
      </Field>
      {schedulable && (
        <div className="space-y-3 rounded-lg border border-ink/10 p-3">
          <label className="flex items-center gap-2 text-sm font-medium">
            <input type="checkbox" checked={values.schedule} onChange={(event) => set("schedule", event.target.checked)} />
            Schedule this future activity
          </label>
          {values.schedule && (
            <>
              <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
                <Field label="Scheduled Date">
                  <input type="date" className={formInputClass} value={values.appointmentDate} onChange={(event) => set("appointmentDate", event.target.value)} />
                </Field>
                <Field label="Start Time (optional)">
                  <input type="time" className={formInputClass} value={values.startTime} onChange={(event) => set("startTime", event.target.value)} />
                </Field>
                <Field label="End Time (optional)">
                  <input type="time" className={formInputClass} value={values.endTime} onChange={(event) => set("endTime", event.target.value)} />
                </Field>
              </div>
              <p className="text-xs text-graphite">
                Leave both times blank for an all-day activity. Times use {businessTimezone.replace(/_/g, " ")}.
              </p>
            </>
          )}
        </div>
      )}
      {converted ? (
        <p className="text-sm text-graphite">Converted leads retain activity history but are not rescheduled.</p>
      ) : (
        <>
          <label className="flex items-center gap-2 text-sm font-medium">
            <input type="checkbox" checked={values.updateFollowUp} onChange={(event) => set("updateFollowUp", event.target.checked)} />
            Update Next Follow-Up
          </label>
          {values.updateFollowUp && (
            <div className="space-y-3">
              <div role="group" aria-label="Set Next Follow-Up" className="flex flex-wrap gap-2">
                {FOLLOW_UP_CHOICES.map((choice) => (
                  <button
                    key={choice.value}
                    type="button"
                    aria-pressed={values.followUpChoice === choice.value}
                    onClick={() => set("followUpChoice", choice.value)}
                    className="rounded-lg border border-ink/15 px-3 py-2 text-sm font-semibold aria-pressed:bg-auth-panel aria-pressed:text-auth-panel-foreground"
                  >
                    {choice.label}
                  </button>
                ))}
              </div>
              {values.followUpChoice === "custom" && (
                <Field label="Custom Follow-Up Date">
                  <input type="date" className={formInputClass} value={values.customFollowUpDate} onChange={(event) => set("customFollowUpDate", event.target.value)} />
                </Field>
              )}
              {followUpDate && (
                <Field label="Follow-Up Time (optional)">
                  <input type="time" className={formInputClass} value={values.followUpTime} onChange={(event) => set("followUpTime", event.target.value)} />
                </Field>
              )}
              <p aria-live="polite" className="text-sm">
                {followUpDate ? `Next follow-up will be ${formatLongDate(followUpDate)}.` : "No follow-up will be scheduled."}
              </p>
            </div>
          )}
          <Field label="Status Change (optional)">
            <select className={formSelectClass} value={values.status} onChange={(event) => set("status", event.target.value as LogActivityValues["status"])}>
              <option value="">No status change</option>
              {CHOOSABLE_LEAD_STATUSES.map((status) => (
                <option key={status.value} value={status.value}>
                  {status.label}
                </option>
              ))}
            </select>
          </Field>
        </>
      )}
    </ActivityDialogFrame>
  );
}
