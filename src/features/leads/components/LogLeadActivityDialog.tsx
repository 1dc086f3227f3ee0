import { useState } from "react";
import { Checkbox, DateField, Field, SelectField, TextField, formInputClass } from "@/components/form";
import { type Lead, type LeadActivity } from "@/records/leads";
import { leadWrites } from "@/records/leads/leadWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import {
  CUSTOM_OUTCOME,
  initialLogActivityValues,
  logActivityBody,
  logActivityProblem,
  type LogActivityValues,
} from "../lib/activityForms";
import { followUpDateFromChoice, formatLongDate } from "../lib/leadDates";
import {
  CHOOSABLE_LEAD_STATUSES,
  FOLLOW_UP_CHOICES,
  LEAD_ACTIVITY_TYPES,
  LEAD_OUTCOME_CHOICES,
  SCHEDULABLE_ACTIVITY_TYPES,
} from "../lib/leadVocabulary";
import { ActivityDialogFrame } from "./ActivityDialogFrame";

const OUTCOME_OPTIONS = [
  { value: "", label: "No outcome selected" },
  ...LEAD_OUTCOME_CHOICES.map((choice) => ({ value: choice, label: choice })),
  { value: CUSTOM_OUTCOME, label: "Custom" },
];
const STATUS_OPTIONS = [{ value: "", label: "No status change" }, ...CHOOSABLE_LEAD_STATUSES];
const CHECKBOX_CLASS = "flex items-center gap-2 text-sm font-medium";

interface LogLeadActivityDialogProps {
  lead: Lead;
  businessTimezone: string;
  onClose: () => void;
  onSaved: (lead: Lead, activity: LeadActivity) => void | Promise<void>;
}

/** Logs what happened with a lead, and moves its follow-up, status or schedules an appointment. */
export function LogLeadActivityDialog({ lead, businessTimezone, onClose, onSaved }: LogLeadActivityDialogProps) {
  const [values, setValues] = useState<LogActivityValues>(() => initialLogActivityValues(lead));
  // What the form itself finds wrong before anything is sent.
  const [problem, setProblem] = useState<string | null>(null);
  const log = useResourceWrite(leadWrites.logActivity, { onSuccess: (answer) => onSaved(answer.lead, answer.activity) });
  const set = <K extends keyof LogActivityValues>(key: K, value: LogActivityValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));

  const converted = lead.status === "converted";
  const schedulable = SCHEDULABLE_ACTIVITY_TYPES.has(values.activityType);
  const followUpDate = followUpDateFromChoice(values.followUpChoice, values.customFollowUpDate);

  async function save() {
    if (log.isPending) return;
    const found = logActivityProblem(values);
    setProblem(found);
    if (found) return;
    if ((await log.run({ leadId: lead.id, body: logActivityBody(lead, values, businessTimezone) })).ok) onClose();
  }

  return (
    <ActivityDialogFrame
      kicker="Lead activity"
      heading={`Log Activity — ${lead.customer_name}`}
      subheading={lead.project_name}
      closeLabel="Close activity dialog"
      cancelLabel="Cancel"
      saving={log.isPending}
      error={problem ?? log.error}
      onClose={onClose}
      onSave={() => void save()}
    >
      <SelectField
        label="Activity Type"
        value={values.activityType}
        options={LEAD_ACTIVITY_TYPES}
        onChange={(type) =>
          setValues((current) => ({ ...current, activityType: type, schedule: SCHEDULABLE_ACTIVITY_TYPES.has(type) }))
        }
      />
      <SelectField
        label="Outcome (optional)"
        value={values.outcome}
        options={OUTCOME_OPTIONS}
        onChange={(outcome) => set("outcome", outcome)}
      />
      {values.outcome === CUSTOM_OUTCOME && (
        <TextField label="Custom Outcome" value={values.customOutcome} onChange={(outcome) => set("customOutcome", outcome)} />
      )}
      <Field label="Notes (optional)">
        <textarea rows={3} className={formInputClass} value={values.note} onChange={(event) => set("note", event.target.value)} />
      </Field>
      {schedulable && (
        <div className="space-y-3 rounded-lg border border-ink/10 p-3">
          <Checkbox
            label="Schedule this future activity"
            className={CHECKBOX_CLASS}
            checked={values.schedule}
            onChange={(schedule) => set("schedule", schedule)}
          />
          {values.schedule && (
            <>
              <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
                <DateField
                  label="Scheduled Date"
                  value={values.appointmentDate}
                  onChange={(date) => set("appointmentDate", date)}
                />
                <TextField
                  type="time"
                  label="Start Time (optional)"
                  value={values.startTime}
                  onChange={(time) => set("startTime", time)}
                />
                <TextField
                  type="time"
                  label="End Time (optional)"
                  value={values.endTime}
                  onChange={(time) => set("endTime", time)}
                />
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
          <Checkbox
            label="Update Next Follow-Up"
            className={CHECKBOX_CLASS}
            checked={values.updateFollowUp}
            onChange={(update) => set("updateFollowUp", update)}
          />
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
                <DateField
                  label="Custom Follow-Up Date"
                  value={values.customFollowUpDate}
                  onChange={(date) => set("customFollowUpDate", date)}
                />
              )}
              {followUpDate && (
                <TextField
                  type="time"
                  label="Follow-Up Time (optional)"
                  value={values.followUpTime}
                  onChange={(time) => set("followUpTime", time)}
                />
              )}
              <p aria-live="polite" className="text-sm">
                {followUpDate ? `Next follow-up will be ${formatLongDate(followUpDate)}.` : "No follow-up will be scheduled."}
              </p>
            </div>
          )}
          <SelectField
            label="Status Change (optional)"
            value={values.status}
            options={STATUS_OPTIONS}
            onChange={(status) => set("status", status as LogActivityValues["status"])}
          />
        </>
      )}
    </ActivityDialogFrame>
  );
}
