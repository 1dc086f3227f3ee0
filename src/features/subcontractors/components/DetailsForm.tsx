/** The details of the shown subcontractor, with the three expiry dates that can be waived. */
import { useState } from "react";
import { Save } from "lucide-react";
import { formPanelClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { SUBCONTRACTOR_STATUSES, SUBCONTRACTOR_TRADES, type Subcontractor, type ValueList } from "@/records/subcontractors";
import { detailsFormValues, type DetailsFormValues } from "../lib/subcontractorForms";
import { FormAlert } from "./FormAlert";
import { DateWithWaiver, LabeledInput, LabeledSelect, LabeledTextArea } from "./formPieces";

/** The three expiry dates that can be waived: label, date field, waiver field. */
const WAIVABLE_DATES = [
  ["License Expiration", "license_expiration", "license_waived"],
  ["GL Expires", "general_liability_expires", "general_liability_waived"],
  ["WC Expires", "workers_compensation_expires", "workers_compensation_waived"],
] as const;

type TextField = { [K in keyof DetailsFormValues]: DetailsFormValues[K] extends string ? K : never }[keyof DetailsFormValues];

/** Rebuilt from the record by its parent (a `key` per subcontractor); keeps what was typed after a save. */
export function DetailsForm({
  subcontractor,
  businessOptions,
  isSaving,
  error,
  onSave,
}: {
  subcontractor: Subcontractor;
  businessOptions: ValueList;
  isSaving: boolean;
  error: string | null;
  onSave: (values: DetailsFormValues) => void;
}) {
  const [values, setValues] = useState(() => detailsFormValues(subcontractor));
  const set =
    <K extends keyof DetailsFormValues>(key: K) =>
    (value: DetailsFormValues[K]) =>
      setValues((current) => ({ ...current, [key]: value }));
  const text = (label: string, key: TextField, type: "text" | "email" = "text") => (
    <LabeledInput label={label} type={type} value={values[key]} onChange={set(key)} required={key === "company_name"} />
  );
  const blank = isBlankText(values.company_name);
  return (
    <form
      aria-label="Details"
      className={formPanelClass}
      onSubmit={(event) => {
        event.preventDefault();
        if (!blank) onSave(values);
      }}
    >
      <h3 className="text-sm font-semibold tracking-wide text-graphite uppercase">Details</h3>
      <FormAlert message={error} />
      <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-4">
        {text("Company Name", "company_name")}
        <LabeledSelect label="Trade" value={values.trade} onChange={set("trade")} options={SUBCONTRACTOR_TRADES} />
        <LabeledSelect label="Status" value={values.status} onChange={set("status")} options={SUBCONTRACTOR_STATUSES} />
        <LabeledSelect label="Workspace" value={values.business_id} onChange={set("business_id")} options={businessOptions} />
        {text("Primary Contact", "primary_contact")}
        {text("Phone", "phone")}
        {text("Email", "email", "email")}
        {text("License Number", "license_number")}
        {WAIVABLE_DATES.map(([label, dateKey, waiverKey]) => (
          <DateWithWaiver
            key={dateKey}
            label={label}
            date={values[dateKey]}
            waived={values[waiverKey]}
            onDateChange={set(dateKey)}
            onWaivedChange={set(waiverKey)}
          />
        ))}
        <div className="space-y-2 self-center text-sm text-ink">
          <label className="flex items-center gap-2">
            <input type="checkbox" checked={values.w9_received} onChange={(event) => set("w9_received")(event.target.checked)} />
            W-9 Received
          </label>
          <label className="flex items-center gap-2">
            <input type="checkbox" checked={values.w9_waived} onChange={(event) => set("w9_waived")(event.target.checked)} />
            W-9 Waived / N/A
          </label>
        </div>
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <LabeledTextArea label="Address" value={values.address} onChange={set("address")} />
        <LabeledTextArea label="Notes" value={values.notes} onChange={set("notes")} />
      </div>
      <BusyButton busy={isSaving} disabled={isSaving || blank} className={`${primaryButtonClass} disabled:opacity-50`}>
        <Save aria-hidden="true" className="h-4 w-4" />
        Save Details
      </BusyButton>
    </form>
  );
}
