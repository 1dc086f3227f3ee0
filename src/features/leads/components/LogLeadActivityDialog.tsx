import { useId, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { X } from "lucide-react";
import { ErrorNotice, Field, formInputClass, formSelectClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import type { Lead, LeadActivity } from "../api/leadRecords";
import { leadKeys, logLeadActivity } from "../api/leadsApi";
import { CUSTOM_OUTCOME, initialLogActivityValues, logActivityBody, logActivityProblem, type LogActivityValues } from "../lib/activityForms";
import { followUpDateFromChoice, formatLongDate } from "../lib/leadDates";
import { leadErrorText } from "../lib/leadErrorText";
import { CHOOSABLE_LEAD_STATUSES, FOLLOW_UP_CHOICES, LEAD_ACTIVITY_TYPES, LEAD_OUTCOME_CHOICES, SCHEDULABLE_ACTIVITY_TYPES } from "../lib/leadVocabulary";
import { LeadModal } from "./LeadModal";

interface LogLeadActivityDialogProps {
  lead: Lead;
  businessTimezone: string;
  onClose: () => void;
  onSaved: (lead: Lead, activity: LeadActivity) => void | Promise<void>;
}

/** Logs what happened with a lead, and moves its follow-up, status or schedules an appointment. */
export function LogLeadActivityDialog({ lead, businessTimezone, onClose, onSaved }: LogLeadActivityDialogProps) {
  const queryClient = useQueryClient();
  const headingId = useId();
  const [values, setValues] = useState<LogActivityValues>(() => initialLogActivityValues(lead));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = <K extends keyof LogActivityValues>(key: K, value: LogActivityValues[K]) => setValues((current) => ({ ...current, [key]: value }));
  const close = () => {
    if (!saving) onClose();
  };
  useAndroidBackLayer(true, saving ? null : onClose);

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
    <LeadModal labelledBy={headingId} onEscape={saving ? null : onClose}>
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="text-xs font-semibold tracking-wide text-graphite uppercase">Lead activity</p>
          <h2 id={headingId} className="text-xl font-semibold break-words">
            Log Activity — {lead.customer_name}
          </h2>
          {lead.project_name && <p className="text-sm text-graphite">{lead.project_name}</p>}
        </div>
        <button type="button" aria-label="Close activity dialog" disabled={saving} onClick={close} className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg hover:bg-ink/5">
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
      </div>
      <div className="mt-4 space-y-3">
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
        {error && <ErrorNotice>{error}</ErrorNotice>}
      </div>
      <div className="mt-4 flex justify-end gap-2">
        <button type="button" className={secondaryButtonClass} disabled={saving} onClick={close}>
          Cancel
        </button>
        <button type="button" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={() => void save()}>
          {saving ? "Saving…" : "Save Activity"}
        </button>
      </div>
    </LeadModal>
  );
}
