/** The new-subcontractor form: name, trade and workspace. */
import { useState } from "react";
import { formPanelClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { SUBCONTRACTOR_TRADES, type ValueList } from "@/records/subcontractors";
import { FormAlert } from "./FormAlert";
import { LabeledInput, LabeledSelect } from "./formPieces";

export function NewSubcontractorForm({
  initialBusinessId,
  businessOptions,
  isSaving,
  error,
  onCreate,
}: {
  initialBusinessId: number;
  businessOptions: ValueList;
  isSaving: boolean;
  error: string | null;
  onCreate: (businessId: number, companyName: string, trade: string) => void;
}) {
  const [companyName, setCompanyName] = useState("");
  const [trade, setTrade] = useState("other");
  const [businessId, setBusinessId] = useState(String(initialBusinessId));
  const blank = isBlankText(companyName);
  return (
    <form
      aria-label="New Subcontractor"
      className={formPanelClass}
      onSubmit={(event) => {
        event.preventDefault();
        if (!blank && Number(businessId) > 0) onCreate(Number(businessId), companyName, trade);
      }}
    >
      <FormAlert message={error} />
      <div className="grid items-end gap-3 md:grid-cols-4">
        <LabeledInput label="Company Name" value={companyName} onChange={setCompanyName} required />
        <LabeledSelect label="Trade" value={trade} onChange={setTrade} options={SUBCONTRACTOR_TRADES} />
        <LabeledSelect label="Workspace" value={businessId} onChange={setBusinessId} options={businessOptions} />
        <BusyButton
          busy={isSaving}
          busyLabel="Creating…"
          disabled={isSaving || blank}
          className={`${primaryButtonClass} justify-center disabled:opacity-50`}
        >
          Create
        </BusyButton>
      </div>
    </form>
  );
}
