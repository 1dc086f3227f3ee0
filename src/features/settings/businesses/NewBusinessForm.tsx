import { useState, type FormEvent } from "react";
import { Plus } from "lucide-react";
import { ColorPicker } from "@/components/ColorPicker";
import { formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { CompanyLogoUpload } from "@/components/CompanyLogoUpload";
import { isBlankText } from "@/lib/blankText";
import { BUSINESS_NAME_MAX, hasValidSchedule, newBusinessRequest, type BusinessDraft } from "./businessDraft";
import { BUSINESS_COLOR_DESCRIPTION, BUSINESS_COLOR_LABEL } from "./businessTexts";
import { BusinessInitialsInput } from "./BusinessInitialsInput";
import { HoursPerWorkdayField } from "./HoursPerWorkdayField";
import { TimeZoneSelect } from "./TimeZoneSelect";
import { WorkDaysField } from "./WorkDaysField";
import type { NewBusiness } from "@/records/businesses";

interface NewBusinessFormProps {
  draft: BusinessDraft;
  onChange: (draft: BusinessDraft) => void;
  onCreate: (business: NewBusiness) => void;
  isCreating: boolean;
}

/** "Create a new business": a disclosure, closed at first, whose values belong to the manager. */
export function NewBusinessForm({ draft, onChange, onCreate, isCreating }: NewBusinessFormProps) {
  // The fields are drawn once the disclosure is first opened; their values live in the manager.
  const [opened, setOpened] = useState(false);
  const set = <K extends keyof BusinessDraft>(field: K, value: BusinessDraft[K]) => onChange({ ...draft, [field]: value });
  const canCreate = !isBlankText(draft.name) && hasValidSchedule(draft) && !isCreating;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const request = newBusinessRequest(draft);
    if (request && !isCreating) onCreate(request);
  };

  return (
    <details
      className="rounded-xl border border-ink/10 bg-surface"
      onToggle={(event) => setOpened(opened || event.currentTarget.open)}
    >
      <summary className="min-h-11 cursor-pointer px-4 py-3 text-sm font-semibold text-ink">Create a new business</summary>
      {opened ? (
        <form onSubmit={submit} className="space-y-4 border-t border-ink/10 p-4">
          <p className="text-sm text-graphite">
            These values apply only to the new business. Saved settings are shown on each business card below.
          </p>
          <label className="block">
            <span className="mb-1 block text-sm font-semibold text-ink">Business Name</span>
            <input
              type="text"
              maxLength={BUSINESS_NAME_MAX}
              placeholder="Business name"
              value={draft.name}
              onChange={(event) => set("name", event.target.value)}
              className={formInputClass}
            />
          </label>
          <TimeZoneSelect
            label="What time zone does your business primarily operate in?"
            value={draft.timezone}
            onChange={(zone) => set("timezone", zone)}
          />
          <BusinessInitialsInput placeholder="Business Initials" value={draft.icon} onChange={(icon) => set("icon", icon)} />
          <ColorPicker
            label={BUSINESS_COLOR_LABEL}
            description={BUSINESS_COLOR_DESCRIPTION}
            value={draft.color}
            onChange={(color) => set("color", color)}
          />
          <CompanyLogoUpload value={draft.logo_url} onChange={(logo) => set("logo_url", logo)} />
          <HoursPerWorkdayField value={draft.hours_per_workday} onChange={(hours) => set("hours_per_workday", hours)} />
          <WorkDaysField value={draft.work_days} onChange={(days) => set("work_days", days)} />
          <BusyButton
            busy={isCreating}
            busyLabel="Creating…"

            disabled={!canCreate}
            className={`${primaryButtonClass} disabled:cursor-not-allowed disabled:opacity-50`}
          >
            <Plus aria-hidden="true" className="h-4 w-4" />
            Create business
          </BusyButton>
        </form>
      ) : null}
    </details>
  );
}
