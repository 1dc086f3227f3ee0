import { useState } from "react";
import { Field, formInputClass, formSelectClass, secondaryButtonClass } from "@/components/form";
import { type AppointmentStatus, type LeadActivity, type LeadActivityUpdate, updateLeadActivity } from "@/records/leads";
import { CANCEL_ACTIVITY_BODY, editActivityBody, editActivityProblem, initialEditActivityValues, type EditActivityValues } from "../lib/activityForms";
import { leadErrorText } from "../lib/leadErrorText";
import { LEAD_ACTIVITY_TYPES, SCHEDULABLE_ACTIVITY_TYPES } from "../lib/leadVocabulary";
import { ActivityDialogFrame } from "./ActivityDialogFrame";

interface EditLeadActivityDialogProps {
  activity: LeadActivity;
  onClose: () => void;
  onSaved: (activity: LeadActivity) => void | Promise<void>;
}

const STATUS_CHOICES: ReadonlyArray<{ value: AppointmentStatus; label: string }> = [
  { value: "scheduled", label: "Active / Scheduled" },
  { value: "completed", label: "Completed" },
  { value: "cancelled", label: "Cancelled" },
];

/** Changes, completes or cancels a scheduled lead activity. */
export function EditLeadActivityDialog({ activity, onClose, onSaved }: EditLeadActivityDialogProps) {
  const [values, setValues] = useState<EditActivityValues>(() => initialEditActivityValues(activity));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = <K extends keyof EditActivityValues>(key: K, value: EditActivityValues[K]) => setValues((current) => ({ ...current, [key]: value }));

  async function send(body: LeadActivityUpdate) {
    setSaving(true);
    setError(null);
    try {
      const updated = await updateLeadActivity(activity.lead_id ?? 0, activity.id, body);
      setSaving(false);
      await onSaved(updated);
    } catch (failure) {
      setSaving(false);
      setError(leadErrorText(failure));
    }
  }

  function save() {
    const problem = editActivityProblem(values);
    if (problem) return setError(problem);
    void send(editActivityBody(activity, values));
  }

  const types = LEAD_ACTIVITY_TYPES.filter((type) => SCHEDULABLE_ACTIVITY_TYPES.has(type.value));
  return (
    <ActivityDialogFrame
      kicker="Scheduled lead activity"
      heading="Edit Activity"
      closeLabel="Close activity editor"
      cancelLabel="Close"
      saving={saving}
      error={error}
      onClose={onClose}
      onSave={save}
      extraActions={
        values.status === "scheduled" && (
          <button type="button" className={`${secondaryButtonClass} mr-auto text-red-700 dark:text-red-400`} disabled={saving} onClick={() => void send(CANCEL_ACTIVITY_BODY)}>
            Cancel Scheduled Activity
          </button>
        )
      }
    >
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        <Field label="Activity Type">
          <select className={formSelectClass} value={values.activityType} onChange={(event) => set("activityType", event.target.value)}>
            {types.map((type) => (
              <option key={type.value} value={type.value}>
                {type.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Status">
          <select className={formSelectClass} value={values.status} onChange={(event) => set("status", event.target.value as AppointmentStatus)}>
            {STATUS_CHOICES.map((choice) => (
              <option key={choice.value} value={choice.value}>
                {choice.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Scheduled Date">
          <input type="date" className={formInputClass} value={values.appointmentDate} onChange={(event) => set("appointmentDate", event.target.value)} />
        </Field>
        <div className="hidden sm:block" />
        <Field label="Start Time (optional)">
          <input type="time" className={formInputClass} value={values.startTime} onChange={(event) => set("startTime", event.target.value)} />
        </Field>
        <Field label="End Time (optional)">
          <input type="time" className={formInputClass} value={values.endTime} onChange={(event) => set("endTime", event.target.value)} />
        </Field>
      </div>
      <Field label="Notes">
        <textarea rows={3} className={formInputClass} value={values.note} onChange={(event) => set("note", event.target.value)} />
      </Field>
    </ActivityDialogFrame>
  );
}
