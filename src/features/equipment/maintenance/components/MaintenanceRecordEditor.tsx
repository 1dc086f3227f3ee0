import { useState, type FormEvent } from "react";
import {
  DateField,
  Field,
  NumberField,
  TextField,
  formInputClass,
  formPanelClass,
  primaryButtonClass,
  secondaryButtonClass,
  BusyButton,
} from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import type { MaintenanceRecord } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";
import { numberText, numberValue, textValue } from "@/features/equipment/lib/formValues";
import { placedRowProps, type RowPlace } from "@/features/equipment/logbook/components/logbookPieces";

function editorValues(record: MaintenanceRecord) {
  return {
    serviceDate: record.service_date,
    hoursMiles: numberText(record.hours_miles),
    workPerformed: record.work_performed,
    partsUsed: record.parts_used ?? "",
    vendor: record.vendor ?? "",
    cost: numberText(record.cost),
    performedBy: record.performed_by ?? "",
    notes: record.notes ?? "",
  };
}

interface MaintenanceRecordEditorProps {
  record: MaintenanceRecord;
  banner: ErrorBanner;
  onClose: () => void;
  /** In a drawn-as-scrolled logbook: where the editor sits. */
  place?: RowPlace;
}

/** Edits one past maintenance record against the version loaded; a refusal keeps the editor open. Keyed by `updated_at`. */
export function MaintenanceRecordEditor({ record, banner, onClose, place }: MaintenanceRecordEditorProps) {
  const [values, setValues] = useState(() => editorValues(record));
  const update = useResourceWrite(logbookWrites.updateMaintenance, banner);
  const saving = update.isPending;
  const set = (key: keyof typeof values) => (value: string) => setValues((current) => ({ ...current, [key]: value }));
  const blank = isBlankText(values.workPerformed);

  async function save(event: FormEvent) {
    event.preventDefault();
    if (saving || blank) return;
    const outcome = await update.run({
      recordId: record.id,
      body: {
        service_date: values.serviceDate,
        hours_miles: numberValue(values.hoursMiles),
        work_performed: values.workPerformed.trim(),
        parts_used: textValue(values.partsUsed),
        vendor: textValue(values.vendor),
        cost: numberValue(values.cost),
        performed_by: textValue(values.performedBy),
        notes: textValue(values.notes),
        expected_updated_at: record.updated_at,
      },
    });
    // A refusal keeps the editor open with its values; the page error banner says why.
    if (outcome.ok) onClose();
  }

  return (
    <li {...placedRowProps(place)}>
      <form aria-label={`Edit maintenance record ${record.work_performed}`} onSubmit={save} className={formPanelClass}>
        <div className="grid gap-3 sm:grid-cols-2">
          <DateField label="Service Date" value={values.serviceDate} onChange={set("serviceDate")} />
          <NumberField label="Hours / Miles" step="0.1" value={values.hoursMiles} onChange={set("hoursMiles")} />
          <TextField label="Work Performed" value={values.workPerformed} onChange={set("workPerformed")} aria-required />
          <TextField label="Parts Used" value={values.partsUsed} onChange={set("partsUsed")} />
          <TextField label="Vendor" value={values.vendor} onChange={set("vendor")} />
          <NumberField label="Cost" step="0.01" value={values.cost} onChange={set("cost")} />
          <TextField label="Performed By" value={values.performedBy} onChange={set("performedBy")} />
        </div>
        <Field label="Notes">
          <textarea
            className={formInputClass}
            rows={3}
            value={values.notes}
            onChange={(event) => set("notes")(event.target.value)}
          />
        </Field>
        <div className="flex justify-end gap-2">
          <button type="button" className={`${secondaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={onClose}>
            Cancel
          </button>
          <BusyButton busy={saving} className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving || blank}>
            Save Changes
          </BusyButton>
        </div>
      </form>
    </li>
  );
}
