import type { FormEvent } from "react";
import { BusyButton, TextField, formButtonClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { Supplier } from "@/features/finance/api/financeRecords";

const ABBREVIATION = "[A-Za-z0-9_\\-]+";

export interface SupplierFormState {
  name: string;
  abbreviation: string;
  setName: (name: string) => void;
  setAbbreviation: (abbreviation: string) => void;
  add: (event: FormEvent) => void;
  update: (supplier: Supplier) => void;
  adding: boolean;
  updating: boolean;
}

/** "Add Or Edit Supplier": a new supplier from the name and abbreviation, or the shown one renamed. */
export function SupplierForm({ selected, busy, form }: { selected: Supplier | null; busy: boolean; form: SupplierFormState }) {
  return (
    <details>
      <summary className="cursor-pointer font-semibold">Add Or Edit Supplier</summary>
      <form className="mt-2 space-y-2" onSubmit={form.add}>
        <TextField label="Supplier name" required maxLength={200} value={form.name} onChange={form.setName} />
        <TextField
          label="Abbreviation"
          required
          maxLength={12}
          pattern={ABBREVIATION}
          value={form.abbreviation}
          onChange={form.setAbbreviation}
        />
        <div className="flex flex-wrap gap-2">
          <BusyButton busy={form.adding} busyLabel="Adding…" className={formButtonClass} disabled={busy}>
            Add supplier
          </BusyButton>
          {selected ? (
            <BusyButton
              busy={form.updating}
              busyLabel="Updating…"
              type="button"
              className={formButtonClass}
              disabled={busy || isBlankText(form.name) || !form.abbreviation.trim()}
              onClick={() => form.update(selected)}
            >
              Update selected supplier
            </BusyButton>
          ) : null}
        </div>
      </form>
    </details>
  );
}
