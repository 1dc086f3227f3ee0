import { useState } from "react";
import { DateField, Field, SelectField, TextField, formInputClass, secondaryButtonClass } from "@/components/form";
import { type AppointmentStatus, type LeadActivity, type LeadActivityUpdate, updateLeadActivity } from "@/records/leads";
import {
  CANCEL_ACTIVITY_BODY,
  editActivityBody,
  editActivityProblem,
  initialEditActivityValues,
  type EditActivityValues,
} from "../lib/activityForms";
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
  const set = <K extends keyof EditActivityValues>(key: K, value: EditActivityValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));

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
          <button
            type="button"
            className={`${secondaryButtonClass} mr-auto text-red-700`}
            disabled={saving}
            onClick={() => void send(CANCEL_ACTIVITY_BODY)}
          >
            Cancel Scheduled Activity
          </button>
        )
      }
    >
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        <SelectField
          label="Activity Type"
          value={values.activityType}
          options={types}
          onChange={(type) => set("activityType", type)}
        />
        <SelectField label="Status" value={values.status} options={STATUS_CHOICES} onChange={(status) => set("status", status)} />
        <DateField label="Scheduled Date" value={values.appointmentDate} onChange={(date) => set("appointmentDate", date)} />
        <div className="hidden sm:block" />
        <TextField
          type="time"
          label="Start Time (optional)"
          value={values.startTime}
          onChange={(time) => set("startTime", time)}
        />
        <TextField type="time" label="End Time (optional)" value={values.endTime} onChange={(time) => set("endTime", time)} />
      </div>
      <Field label="Notes">
        <textarea rows={3} className={formInputClass} value={values.note} onChange={(event) => set("note", event.target.value)} />
      </Field>
    </ActivityDialogFrame>
  );
}
