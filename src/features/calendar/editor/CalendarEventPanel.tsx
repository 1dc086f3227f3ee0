/**
 * The event editor of the calendar page's side column: adds an event, edits
 * one (a recurring event as its whole series), duplicates or deletes it, and
 * shows where its external copy goes. The page saves, deletes and connects.
 */
import { useEffect, useMemo, useRef, useState, type FormEvent, type ReactNode } from "react";
import { X } from "lucide-react";
import type { Business } from "@/records/businesses";
import { usePersonalWorkspace } from "@/records/personalWorkspace";
import { ColorPicker } from "@/components/ColorPicker";
import {
  dangerButtonClass,
  formButtonClass,
  formInputClass,
  formSelectClass,
  primaryButtonClass,
  secondaryButtonClass,
  BusyButton,
} from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import type { CalendarEvent, CalendarEventInput, CalendarProviderConnection, CalendarProviderWord } from "@/records/calendar";
import type { CalendarDestination } from "../sync/calendarSynchronization";
import { tintColor } from "../lib/calendarColors";
import {
  DEFAULT_REMINDER_MINUTES,
  DEFAULT_REMINDER_TIME,
  NOTES_MAX,
  TITLE_MAX,
  changeDraftStartDate,
  chooseDraftBusiness,
  defaultEventDraft,
  eventDraftBody,
  hasDraftErrors,
  switchDraftCategory,
  validateEventDraft,
  type CalendarEventDraft,
  type DraftErrors,
} from "../lib/eventDraft";
import { CalendarSyncSection } from "../connection/CalendarSyncSection";
import { RecurrenceSection } from "./RecurrenceSection";
import { ReminderControl } from "../reminders/ReminderControl";

export interface CalendarEventPanelProps {
  mode: "create" | "edit";
  date: string;
  /** The edited event, or in "create" mode the event to duplicate. */
  event: CalendarEvent | undefined;
  businesses: Business[];
  defaultBusinessId: number | null;
  isSaving: boolean;
  isDeleting: boolean;
  saveErrorMessage: string | null;
  initialDraft: CalendarEventDraft | null;
  appleCalendarAvailable?: boolean;
  appleCalendarEnabled?: boolean;
  appleCalendarCalendars?: CalendarDestination[];
  appleCalendarCalendarId?: string | null;
  calendarDestinationDisconnected?: boolean;
  appleCalendarStatus?: string | null;
  appleCalendarMessage?: string | null;
  nativeCalendarName?: string;
  /** Whether the host has a device calendar (default true); without one it is neither offered nor the default. */
  deviceCalendarAvailable?: boolean;
  isLoadingAppleCalendars?: boolean;
  calendarProviderConnections?: CalendarProviderConnection[];
  onCancel(): void;
  onSave(body: CalendarEventInput): void;
  onDelete(event: CalendarEvent): void;
  onDuplicate(event: CalendarEvent): void;
  onAppleCalendarEnabledChange?(enabled: boolean): void;
  onAppleCalendarCalendarChange?(id: string | null): void;
  onLoadAppleCalendars?(): void;
  onEnableAppleCalendarAccess?(): void;
  onConnectCalendarProvider?(provider: CalendarProviderWord, draft: CalendarEventDraft): void;
}

const NO_DESTINATIONS: CalendarDestination[] = [];
const NO_CONNECTIONS: CalendarProviderConnection[] = [];
const noop = () => undefined;

function dangerBorder(message: string | undefined): string {
  return message ? " border-red-600" : "";
}

/** A labelled control with its message beneath. */
function FormField({ label, message, children }: { label: string; message?: string; children: ReactNode }) {
  return (
    <div>
      <label className="block">
        <span className="mb-2 block text-sm font-medium text-graphite">{label}</span>
        {children}
      </label>
      {message && <p className="mt-1 text-xs text-red-700">{message}</p>}
    </div>
  );
}

export function CalendarEventPanel(props: CalendarEventPanelProps) {
  const { mode, date, event, businesses, defaultBusinessId, isSaving, isDeleting, saveErrorMessage, initialDraft } = props;
  const { workspace } = usePersonalWorkspace();
  const defaultZone = businesses.find((business) => business.id === defaultBusinessId)?.timezone;
  const makeDefaults = () =>
    initialDraft ?? defaultEventDraft({ date, event, businesses, defaultBusinessId, personalColor: workspace.color });
  const [draft, setDraft] = useState<CalendarEventDraft>(makeDefaults);
  const [errors, setErrors] = useState<DraftErrors>({});

  // The form starts over when what it was opened for changes (a refetch with the same content does not count).
  const resetKey = JSON.stringify([mode, date, event ?? null, defaultBusinessId, defaultZone ?? null, initialDraft]);
  const shownKey = useRef(resetKey);
  useEffect(() => {
    if (shownKey.current === resetKey) return;
    shownKey.current = resetKey;
    setDraft(makeDefaults());
    setErrors({});
    // makeDefaults reads what the key holds, and the personal colour, which does not restart the form (its own effect below).
    // eslint-disable-next-line react-hooks/exhaustive-deps -- resetKey stands for what makeDefaults reads
  }, [resetKey]);

  // The personal workspace's colour may arrive after the form opened: an untouched default follows it.
  const shownColor = useRef(workspace.color);
  useEffect(() => {
    const previous = shownColor.current;
    shownColor.current = workspace.color;
    if (previous !== workspace.color) {
      setDraft((current) => (current.personal_color === previous ? { ...current, personal_color: workspace.color } : current));
    }
  }, [workspace.color]);

  const storedRule = useMemo(() => (event ? { rule: event.recurrence_rule, startDate: event.start_date } : null), [event]);
  const busy = isSaving || isDeleting;
  const editing = mode === "edit";
  useAndroidBackLayer(true, busy ? null : props.onCancel);

  const change = (next: Partial<CalendarEventDraft>) => setDraft((current) => ({ ...current, ...next }));
  const chosenBusiness =
    draft.category === "business" ? businesses.find((business) => String(business.id) === draft.business_id) : undefined;

  const submit = (formEvent?: FormEvent) => {
    formEvent?.preventDefault();
    if (busy) return;
    const found = validateEventDraft(draft);
    setErrors(found);
    if (hasDraftErrors(found)) return;
    props.onSave(eventDraftBody(draft, storedRule));
  };

  return (
    <section aria-label={editing ? "Edit Event" : "Add Event"} className="rounded-lg border border-ink/15 bg-surface p-4">
      <form noValidate onSubmit={submit} className="space-y-4">
        <header className="flex items-start justify-between gap-3">
          <div>
            <h2 className="text-lg font-semibold">{editing ? "Edit Event" : "Add Event"}</h2>
            {editing && draft.recurrence.repeat !== "never" && (
              <p className="text-sm text-graphite">Changes apply to the full recurring series.</p>
            )}
          </div>
          <button type="button" aria-label="Close event panel" className="rounded-md p-1 hover:bg-ink/5" onClick={props.onCancel}>
            <X aria-hidden size={18} />
          </button>
        </header>

        {saveErrorMessage && (
          <div role="alert" className="rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700">
            {saveErrorMessage}
          </div>
        )}

        <FormField label="Title" message={errors.title}>
          <input
            className={formInputClass + dangerBorder(errors.title)}
            maxLength={TITLE_MAX}
            value={draft.title}
            onChange={(input) => change({ title: input.target.value })}
          />
        </FormField>

        <div className="grid grid-cols-2 gap-3">
          <FormField label="Date" message={errors.start_date}>
            <input
              type="date"
              className={formInputClass + dangerBorder(errors.start_date)}
              value={draft.start_date}
              onChange={(input) => setDraft((current) => changeDraftStartDate(current, input.target.value))}
            />
          </FormField>
          <FormField label="End Date" message={errors.end_date}>
            <input
              type="date"
              className={formInputClass + dangerBorder(errors.end_date)}
              value={draft.end_date}
              onChange={(input) => change({ end_date: input.target.value })}
            />
          </FormField>
        </div>

        <label className="flex items-center gap-2 text-sm font-medium">
          <input type="checkbox" checked={draft.all_day} onChange={(input) => change({ all_day: input.target.checked })} />
          All Day
        </label>
        {!draft.all_day && (
          <div className="grid grid-cols-2 gap-3">
            <FormField label="Start Time" message={errors.start_time}>
              <input
                type="time"
                className={formInputClass + dangerBorder(errors.start_time)}
                value={draft.start_time}
                onChange={(input) => change({ start_time: input.target.value })}
              />
            </FormField>
            <FormField label="End Time" message={errors.end_time}>
              <input
                type="time"
                className={formInputClass + dangerBorder(errors.end_time)}
                value={draft.end_time}
                onChange={(input) => change({ end_time: input.target.value })}
              />
            </FormField>
          </div>
        )}

        <div className="grid grid-cols-2 gap-3">
          <FormField label="Category">
            <select
              className={formSelectClass}
              value={draft.category}
              onChange={(input) =>
                setDraft((current) =>
                  switchDraftCategory(current, input.target.value as "business" | "personal", businesses, defaultBusinessId),
                )
              }
            >
              <option value="business">Business</option>
              <option value="personal">{workspace.name}</option>
            </select>
          </FormField>
          {draft.category === "business" ? (
            <FormField label="Business" message={errors.business_id}>
              <select
                className={formSelectClass + dangerBorder(errors.business_id)}
                value={draft.business_id}
                onChange={(input) => setDraft((current) => chooseDraftBusiness(current, input.target.value, businesses))}
              >
                <option value="">Select business</option>
                {businesses.map((business) => (
                  <option key={business.id} value={String(business.id)}>
                    {business.name}
                  </option>
                ))}
              </select>
            </FormField>
          ) : (
            <div>
              <ColorPicker
                label="Event Color"
                description="Shown on this event in Calendar. Click the color to choose another."
                value={draft.personal_color || "#000000"}
                onChange={(color) => change({ personal_color: color })}
              />
              {errors.personal_color && <p className="mt-1 text-xs text-red-700">{errors.personal_color}</p>}
            </div>
          )}
        </div>

        {chosenBusiness && (
          <p className="rounded-md px-3 py-2 text-sm" style={{ backgroundColor: tintColor(chosenBusiness.color) }}>
            Business events use {chosenBusiness.name}'s assigned color.
          </p>
        )}

        {props.appleCalendarAvailable && (
          <CalendarSyncSection
            enabled={props.appleCalendarEnabled ?? false}
            destinations={props.appleCalendarCalendars ?? NO_DESTINATIONS}
            destinationId={props.appleCalendarCalendarId ?? null}
            destinationDisconnected={props.calendarDestinationDisconnected ?? false}
            status={props.appleCalendarStatus ?? null}
            message={props.appleCalendarMessage ?? null}
            deviceName={props.nativeCalendarName ?? "Apple Calendar"}
            deviceCalendarAvailable={props.deviceCalendarAvailable ?? true}
            loading={props.isLoadingAppleCalendars ?? false}
            connections={props.calendarProviderConnections ?? NO_CONNECTIONS}
            onEnabledChange={props.onAppleCalendarEnabledChange ?? noop}
            onDestinationChange={props.onAppleCalendarCalendarChange ?? noop}
            onLoad={props.onLoadAppleCalendars ?? noop}
            onEnableAccess={props.onEnableAppleCalendarAccess ?? noop}
            onConnect={(provider) => props.onConnectCalendarProvider?.(provider, draft)}
          />
        )}

        <RecurrenceSection
          form={draft.recurrence}
          startDate={draft.start_date}
          errors={errors}
          onChange={(recurrence) => change({ recurrence })}
        />

        <ReminderControl
          minutes={draft.reminder_minutes === undefined ? DEFAULT_REMINDER_MINUTES : draft.reminder_minutes}
          at={draft.reminder_time || DEFAULT_REMINDER_TIME}
          untimed={draft.all_day}
          onChange={(minutes, at) => change({ reminder_minutes: minutes, reminder_time: at })}
        />

        <FormField label="Notes">
          <textarea
            rows={4}
            maxLength={NOTES_MAX}
            className={formInputClass}
            value={draft.notes}
            onChange={(input) => change({ notes: input.target.value })}
          />
        </FormField>

        <footer className="flex flex-wrap items-center justify-between gap-2 border-t border-ink/10 pt-4">
          <div className="flex gap-2">
            {editing && event && (
              <>
                <button
                  type="button"
                  disabled={busy}
                  className={`${dangerButtonClass} disabled:opacity-50`}
                  onClick={() => props.onDelete(event)}
                >
                  Delete Series
                </button>
                <button type="button" disabled={busy} className={formButtonClass} onClick={() => props.onDuplicate(event)}>
                  Duplicate
                </button>
              </>
            )}
          </div>
          <div className="flex gap-2">
            <button type="button" className={secondaryButtonClass} onClick={props.onCancel}>
              Cancel
            </button>
            <BusyButton busy={isSaving} disabled={busy} className={`${primaryButtonClass} disabled:opacity-50`}>
              Save
            </BusyButton>
          </div>
        </footer>
      </form>
    </section>
  );
}
