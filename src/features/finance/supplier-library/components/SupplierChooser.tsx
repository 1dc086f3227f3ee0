import { SelectField, dangerButtonClass, formPanelClass } from "@/components/form";
import type { Supplier } from "@/features/finance/api/financeRecords";
import { SupplierForm, type SupplierFormState } from "./SupplierForm";

interface SupplierChooserProps {
  suppliers: Supplier[];
  selected: Supplier | null;
  canEdit: boolean;
  busy: boolean;
  form: SupplierFormState;
  onShow: (supplierId: number) => void;
  onDelete: (supplier: Supplier) => void;
}

/** "Named suppliers": the supplier shown, and for an editor its deletion and the supplier form. */
export function SupplierChooser({ suppliers, selected, canEdit, busy, form, onShow, onDelete }: SupplierChooserProps) {
  const options = suppliers.map((supplier) => ({
    value: String(supplier.id),
    label: `${supplier.name} (${supplier.abbreviation})`,
  }));
  return (
    <section className={formPanelClass}>
      <h2 className="text-lg font-semibold">Named suppliers</h2>
      <p className="text-sm text-graphite">
        Private to this business. Imported prices are estimates; confirm current prices and availability before purchasing.
      </p>
      <SelectField
        label="Supplier"
        disabled={busy}
        value={selected ? String(selected.id) : ""}
        options={options}
        onChange={(value) => onShow(Number(value))}
      />
      {canEdit && selected ? (
        <button type="button" className={dangerButtonClass} disabled={busy} onClick={() => onDelete(selected)}>
          Delete Supplier
        </button>
      ) : null}
      {canEdit ? <SupplierForm selected={selected} busy={busy} form={form} /> : null}
    </section>
  );
}
