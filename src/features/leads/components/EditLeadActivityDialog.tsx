import { useId, useState } from "react";
import { X } from "lucide-react";
import { ErrorNotice, Field, formInputClass, formSelectClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import type { AppointmentStatus, LeadActivity, LeadActivityUpdate } from "../api/leadRecords";
import { updateLeadActivity } from "../api/leadsApi";
import { CANCEL_ACTIVITY_BODY, editActivityBody, editActivityProblem, initialEditActivityValues, type EditActivityValues } from "../lib/activityForms";
import { leadErrorText } from "../lib/leadErrorText";
import { LEAD_ACTIVITY_TYPES, SCHEDULABLE_ACTIVITY_TYPES } from "../lib/leadVocabulary";
import { LeadModal } from "./LeadModal";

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
  const headingId = useId();
  const [values, setValues] = useState<EditActivityValues>(() => initialEditActivityValues(activity));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = <K extends keyof EditActivityValues>(key: K, value: EditActivityValues[K]) => setValues((current) => ({ ...current, [key]: value }));
  const close = () => {
    if (!saving) onClose();
  };
  useAndroidBackLayer(true, saving ? null : onClose);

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
    <LeadModal labelledBy={headingId} onEscape={saving ? null : onClose}>
      <div className="flex items-start justify-between gap-3">
        <div>
          <p className="text-xs font-semibold tracking-wide text-graphite uppercase">Scheduled lead activity</p>
          <h2 id={headingId} className="text-xl font-semibold">
            Edit Activity
          </h2>
        </div>
        <button type="button" aria-label="Close activity editor" disabled={saving} onClick={close} className="inline-flex h-9 w-9 items-center justify-center rounded-lg hover:bg-ink/5">
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
      </div>
      <div className="mt-4 grid grid-cols-1 gap-3 sm:grid-cols-2">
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
      <div className="mt-3">
        <Field label="Notes">
          <textarea rows={3} className={formInputClass} value={values.note} onChange={(event) => set("note", event.target.value)} />
        </Field>
      </div>
      {error && (
        <div className="mt-4">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
      <div className="mt-4 flex flex-wrap justify-end gap-2">
        {values.status === "scheduled" && (
          <button type="button" className={`${secondaryButtonClass} mr-auto text-red-700 dark:text-red-400`} disabled={saving} onClick={() => void send(CANCEL_ACTIVITY_BODY)}>
            Cancel Scheduled Activity
          </button>
        )}
        <button type="button" className={secondaryButtonClass} disabled={saving} onClick={close}>
          Close
        </button>
        <button type="button" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={save}>
          {saving ? "Saving…" : "Save Activity"}
        </button>
      </div>
    </LeadModal>
  );
}
