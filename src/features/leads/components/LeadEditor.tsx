import { useState, type FormEvent } from "react";
import { X } from "lucide-react";
import {
  Field,
  formInputClass,
  formPanelClass,
  formSelectClass,
  primaryButtonClass,
  secondaryButtonClass,
  BusyButton,
} from "@/components/form";
import type { Business } from "@/records/businesses";
import { ReminderControl } from "@/features/calendar/ReminderControl";
import type { LeadInput } from "@/records/leads";
import { hasRequiredNames, leadBody, type LeadEditorValues } from "../lib/leadEditorValues";
import { CHOOSABLE_LEAD_STATUSES } from "../lib/leadVocabulary";
import { statusWord } from "../lib/activityText";

interface LeadEditorProps {
  businesses: Business[];
  initial: LeadEditorValues;
  saving: boolean;
  onCancel: () => void;
  onSave: (body: LeadInput) => void;
  /** Only for an existing lead. */
  onLogActivity?: () => void;
}

/** The inline form of a new or an edited lead. */
export function LeadEditor({ businesses, initial, saving, onCancel, onSave, onLogActivity }: LeadEditorProps) {
  const [values, setValues] = useState(initial);
  const set = <K extends keyof LeadEditorValues>(key: K, value: LeadEditorValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));
  const text = (key: keyof LeadEditorValues) => ({
    value: values[key] as string,
    onChange: (event: { target: { value: string } }) => set(key, event.target.value as never),
  });

  function submit(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    const body = leadBody(values);
    if (body) onSave(body);
  }

  const statuses = CHOOSABLE_LEAD_STATUSES.some((entry) => entry.value === values.status)
    ? CHOOSABLE_LEAD_STATUSES
    : [...CHOOSABLE_LEAD_STATUSES, { value: values.status, label: statusWord(values.status) }];

  return (
    <form
      aria-label={onLogActivity ? `Edit lead ${initial.customer_name}` : "New lead"}
      onSubmit={submit}
      className={`${formPanelClass} border-icon-accent/40 ring-2 ring-icon-accent/20`}
    >
      {onLogActivity && (
        <button type="button" className={secondaryButtonClass} onClick={onLogActivity}>
          Log Activity
        </button>
      )}
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        <Field label="Customer / contact">
          <input type="text" className={formInputClass} {...text("customer_name")} />
        </Field>
        <Field label="Phone">
          <input type="text" className={formInputClass} {...text("phone")} />
        </Field>
        <Field label="Email">
          <input type="email" className={formInputClass} {...text("email")} />
        </Field>
        <Field label="Workspace">
          <select
            className={formSelectClass}
            value={values.business_id}
            onChange={(event) => set("business_id", Number(event.target.value))}
          >
            {values.business_id === 0 && <option value={0}>Choose a workspace</option>}
            {businesses.map((business) => (
              <option key={business.id} value={business.id}>
                {business.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Last Contact">
          <input type="date" className={formInputClass} {...text("last_contact_date")} />
        </Field>
        <Field label="Next Follow-Up">
          <input type="date" className={formInputClass} {...text("next_follow_up_date")} />
        </Field>
        <Field label="Follow-Up Time (optional)">
          <input type="time" className={formInputClass} {...text("next_follow_up_time")} />
        </Field>
        <Field label="Status">
          <select
            className={formSelectClass}
            value={values.status}
            onChange={(event) => set("status", event.target.value as LeadEditorValues["status"])}
          >
            {statuses.map((status) => (
              <option key={status.value} value={status.value}>
                {status.label}
              </option>
            ))}
          </select>
        </Field>
      </div>
      {values.next_follow_up_date !== "" && (
        <div>
          <ReminderControl
            className={formInputClass}
            minutes={values.calendar_reminder_minutes}
            at={values.calendar_reminder_time}
            untimed={values.next_follow_up_time === ""}
            onChange={(minutes, at) =>
              setValues((current) => ({ ...current, calendar_reminder_minutes: minutes, calendar_reminder_time: at }))
            }
          />
          <p className="mt-1 text-xs text-graphite">Reminders apply only after the follow-up is synced to the calendar.</p>
        </div>
      )}
      <Field label="Project Name / Opportunity Name">
        <input type="text" className={formInputClass} {...text("project_name")} />
      </Field>
      <Field label="Project description">
        <textarea rows={3} className={formInputClass} {...text("opportunity_description")} />
      </Field>
      <Field label="Notes">
        <textarea rows={3} className={formInputClass} {...text("notes")} />
      </Field>
      <div className="flex items-center justify-end gap-2">
        <button
          type="button"
          aria-label="Cancel lead editing"
          onClick={onCancel}
          className="inline-flex h-11 w-11 items-center justify-center rounded-lg border border-ink/15 hover:bg-ink/5"
        >
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
        <BusyButton
          busy={saving}

          className={`${primaryButtonClass} disabled:opacity-50`}
          disabled={saving || !hasRequiredNames(values)}
        >
          Save
        </BusyButton>
      </div>
    </form>
  );
}
