import { useState, type FormEvent } from "react";
import { ArrowRight, Check, CheckCircle2, ImageIcon, Pencil, Trash2, X } from "lucide-react";
import { ColorPicker } from "@/components/ColorPicker";
import { formInputClass, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { WEEKDAY_NAMES, normalizeWorkDays } from "@/lib/dates";
import { readableTextColor } from "@/lib/contrast";
import type { Business, NewBusiness } from "@/records/businesses";
import { CompanyLogoUpload } from "@/components/CompanyLogoUpload";
import { BUSINESS_NAME_MAX, businessEditRequest, draftFromBusiness, hasValidSchedule, type BusinessDraft } from "./businessDraft";
import { BUSINESS_COLOR_DESCRIPTION, BUSINESS_COLOR_LABEL } from "./businessTexts";
import { BusinessInitialsInput } from "./BusinessInitialsInput";
import { HoursPerWorkdayField } from "./HoursPerWorkdayField";
import { TimeZoneSelect } from "./TimeZoneSelect";
import { WorkDaysField } from "./WorkDaysField";

export interface BusinessCardProps {
  business: Business;
  isActive: boolean;
  isEditing: boolean;
  onActivate: () => void;
  onEdit: () => void;
  onCancelEdit: () => void;
  /** The request to send and the values it was made from (kept in case the service refuses it). */
  onSave: (changes: NewBusiness, typed: BusinessDraft) => void;
  onDelete: () => void;
  isDeleting: boolean;
  /** What the user typed in a save the service refused: edit mode starts from it instead of the stored business. */
  refusedDraft?: BusinessDraft | null;
  /** Why that save was refused. */
  refusalMessage?: string | null;
}

const iconButtonClass =
  "inline-flex h-10 w-10 items-center justify-center rounded-lg border border-ink/20 text-ink hover:bg-ink/5 disabled:cursor-not-allowed disabled:opacity-50";

/** One business, in view mode (a click on its upper part activates it) or in edit mode. */
export function BusinessCard(props: BusinessCardProps) {
  const { business, isActive, isEditing } = props;
  return (
    <article
      aria-label={business.name}
      className={`overflow-hidden rounded-xl border bg-surface shadow-sm ${isActive ? "border-pine ring-2 ring-pine/30" : "border-ink/10"}`}
    >
      <div aria-hidden="true" className="h-2" style={{ backgroundColor: business.color }} />
      {isEditing ? (
        <BusinessEditForm
          initial={props.refusedDraft ?? draftFromBusiness(business)}
          refusalMessage={props.refusedDraft ? props.refusalMessage : null}
          onCancel={props.onCancelEdit}
          onSave={props.onSave}
        />
      ) : (
        <BusinessView {...props} />
      )}
    </article>
  );
}

function BusinessView({ business, isActive, onActivate, onEdit, onDelete, isDeleting }: BusinessCardProps) {
  const workDays = normalizeWorkDays(business.work_days)
    .map((day) => WEEKDAY_NAMES[day])
    .join(", ");
  return (
    <div className="space-y-3 p-4">
      <button type="button" onClick={onActivate} className="flex w-full items-start gap-3 rounded-lg text-left hover:bg-ink/5">
        <span
          aria-hidden="true"
          className="grid h-11 min-w-11 shrink-0 place-items-center rounded-lg px-1 text-sm font-bold"
          style={{ backgroundColor: business.color, color: readableTextColor(business.color) }}
        >
          {business.icon}
        </span>
        <span className="min-w-0 flex-1 space-y-0.5">
          <span className="block truncate text-base font-semibold text-ink">{business.name}</span>
          <span className="block text-sm font-medium text-pine">{isActive ? "Active workspace" : "Click to activate"}</span>
          <span className="block text-sm text-graphite">Business Time Zone: {business.timezone}</span>
          <span className="block text-sm text-graphite">Hours Per Workday: {business.hours_per_workday ?? 8}</span>
          <span className="block text-sm text-graphite">Work Days: {workDays}</span>
        </span>
        {isActive ? (
          <CheckCircle2 aria-hidden="true" className="h-5 w-5 shrink-0 text-pine" />
        ) : (
          <ArrowRight aria-hidden="true" className="h-5 w-5 shrink-0 text-graphite" />
        )}
      </button>
      <div className="flex items-end justify-between gap-3">
        {business.logo_url ? (
          <img src={business.logo_url} alt={`${business.name} logo`} className="h-14 max-w-40 object-contain" />
        ) : (
          <span className="inline-flex items-center gap-2 text-xs text-graphite">
            <ImageIcon aria-hidden="true" className="h-5 w-5" />
            Logo placeholder
          </span>
        )}
        <div className="flex gap-2">
          <button type="button" aria-label="Edit business" title="Edit business" onClick={onEdit} className={iconButtonClass}>
            <Pencil aria-hidden="true" className="h-4 w-4" />
          </button>
          <button
            type="button"
            aria-label="Delete business"
            title="Delete business"
            disabled={isDeleting || business.is_personal}
            onClick={onDelete}
            className={iconButtonClass}
          >
            <Trash2 aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
      </div>
    </div>
  );
}

interface BusinessEditFormProps {
  initial: BusinessDraft;
  refusalMessage?: string | null;
  onCancel: () => void;
  onSave: BusinessCardProps["onSave"];
}

/** Mounted on entering edit mode, so its values are loaded afresh each time. */
function BusinessEditForm({ initial, refusalMessage, onCancel, onSave }: BusinessEditFormProps) {
  const [draft, setDraft] = useState(initial);
  const set = <K extends keyof BusinessDraft>(field: K, value: BusinessDraft[K]) =>
    setDraft((current) => ({ ...current, [field]: value }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const changes = businessEditRequest(draft);
    if (changes) onSave(changes, draft);
  };

  return (
    <form onSubmit={submit} className="space-y-4 p-4">
      {refusalMessage ? (
        <p role="alert" className="text-sm text-danger">
          {refusalMessage}
        </p>
      ) : null}
      <input
        type="text"
        aria-label="Business Name"
        // Edit mode is entered on the user's own click: the name is where they start.
        autoFocus
        maxLength={BUSINESS_NAME_MAX}
        value={draft.name}
        onChange={(event) => set("name", event.target.value)}
        className={`${formInputClass} font-semibold`}
      />
      <TimeZoneSelect
        label="Business Time Zone"
        hint="Used for scheduling, business dates, calendar synchronization, reminders, recurring tasks, reservations, and other date-sensitive features."
        value={draft.timezone}
        onChange={(zone) => set("timezone", zone)}
      />
      <BusinessInitialsInput value={draft.icon} onChange={(icon) => set("icon", icon)} />
      <HoursPerWorkdayField value={draft.hours_per_workday} onChange={(hours) => set("hours_per_workday", hours)} />
      <WorkDaysField value={draft.work_days} onChange={(days) => set("work_days", days)} />
      <ColorPicker
        label={BUSINESS_COLOR_LABEL}
        description={BUSINESS_COLOR_DESCRIPTION}
        value={draft.color}
        onChange={(color) => set("color", color)}
      />
      <CompanyLogoUpload value={draft.logo_url} onChange={(logo) => set("logo_url", logo)} />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          aria-label="Cancel edit"
          onClick={onCancel}
          className={`${secondaryButtonClass} inline-flex items-center gap-2`}
        >
          <X aria-hidden="true" className="h-4 w-4" />
          Cancel
        </button>
        <button
          type="submit"
          aria-label="Save business"
          disabled={!hasValidSchedule(draft)}
          className={`${primaryButtonClass} disabled:cursor-not-allowed disabled:opacity-50`}
        >
          <Check aria-hidden="true" className="h-4 w-4" />
          Save
        </button>
      </div>
    </form>
  );
}
