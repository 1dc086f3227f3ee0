import { useState } from "react";
import { DateField, Field, SelectField, TextField, formInputClass, secondaryButtonClass } from "@/components/form";
import { type AppointmentStatus, type LeadActivity, type LeadActivityUpdate } from "@/records/leads";
import { leadWrites } from "@/records/leads/leadWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import {
  CANCEL_ACTIVITY_BODY,
  editActivityBody,
  editActivityProblem,
  initialEditActivityValues,
  type EditActivityValues,
} from "../lib/activityForms";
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
  // What the form itself finds wrong before anything is sent.
  const [problem, setProblem] = useState<string | null>(null);
  const update = useResourceWrite(leadWrites.updateActivity, { onSuccess: onSaved });
  const set = <K extends keyof EditActivityValues>(key: K, value: EditActivityValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));

  function send(body: LeadActivityUpdate) {
    setProblem(null);
    void update.run({ leadId: activity.lead_id ?? 0, activityId: activity.id, body });
  }

  function save() {
    const found = editActivityProblem(values);
    if (found) return setProblem(found);
    send(editActivityBody(activity, values));
  }

  const types = LEAD_ACTIVITY_TYPES.filter((type) => SCHEDULABLE_ACTIVITY_TYPES.has(type.value));
  return (
    <ActivityDialogFrame
      kicker="Scheduled lead activity"
      heading="Edit Activity"
      closeLabel="Close activity editor"
      cancelLabel="Close"
      saving={update.isPending}
      error={problem ?? update.error}
      onClose={onClose}
      onSave={save}
      extraActions={
        values.status === "scheduled" && (
          <button
            type="button"
            className={`${secondaryButtonClass} mr-auto text-red-700`}
            disabled={update.isPending}
            onClick={() => send(CANCEL_ACTIVITY_BODY)}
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
