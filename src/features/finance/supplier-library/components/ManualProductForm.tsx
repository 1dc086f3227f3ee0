import { BusyButton, NumberField, TextField, formButtonClass } from "@/components/form";
import type { Supplier } from "@/features/finance/api/financeRecords";
import type { ProductEditorState } from "../hooks/useProductEditor";
import { PRODUCT_FIELDS } from "../lib/productForm";

interface ManualProductFormProps {
  supplier: Supplier;
  busy: boolean;
  editor: ProductEditorState;
}

/** "Add Manual Product", or "Edit Product" once a product's Edit was pressed: it then opens with the product's values. */
export function ManualProductForm({ supplier, busy, editor }: ManualProductFormProps) {
  const { editing, form } = editor;
  return (
    // A new key per product opens the section afresh for it, whatever the user did with the last one.
    <details open={editing ? true : undefined} key={editing ? `edit-${editing.id}` : "add"}>
      <summary className="cursor-pointer font-semibold">{editing ? "Edit Product" : "Add Manual Product"}</summary>
      <form className="mt-2 space-y-2" onSubmit={(event) => void editor.save(event, supplier)}>
        <h3 className="font-semibold">{editing ? "Edit product" : "Add manual product"}</h3>
        {PRODUCT_FIELDS.map((field) => {
          const label = field.replace(/_/g, " ");
          const onChange = (value: string) => editor.setField(field, value);
          return field === "unit_price" ? (
            <NumberField key={field} label={label} required min={0} step="0.01" value={form[field]} onChange={onChange} />
          ) : (
            <TextField key={field} label={label} required={field !== "equivalence_key"} value={form[field]} onChange={onChange} />
          );
        })}
        <div className="flex gap-2">
          <BusyButton busy={editor.saving} className={formButtonClass} disabled={busy}>
            Save manual product
          </BusyButton>
          {editing ? (
            <button type="button" className={formButtonClass} onClick={editor.reset}>
              Cancel edit
            </button>
          ) : null}
        </div>
      </form>
    </details>
  );
}
