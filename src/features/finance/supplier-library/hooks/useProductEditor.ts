import { useState, type FormEvent } from "react";
import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import { BLANK_PRODUCT_FORM, productFormOf, type ProductForm } from "../lib/productForm";
import type { BillingPanelProps } from "@/features/finance/workspace/hooks/useFinanceActions";

/** The manual product form: a new product, or the product whose Edit was pressed. */
export function useProductEditor({ run, send, notice }: Pick<BillingPanelProps, "run" | "send" | "notice">) {
  const [editing, setEditing] = useState<SupplierProduct | null>(null);
  const [form, setForm] = useState<ProductForm>(BLANK_PRODUCT_FORM);

  const reset = () => {
    setEditing(null);
    setForm(BLANK_PRODUCT_FORM);
  };
  const edit = (product: SupplierProduct) => {
    setEditing(product);
    setForm(productFormOf(product));
  };
  const setField = (field: keyof ProductForm, value: string) => setForm((current) => ({ ...current, [field]: value }));
  // A saved price is marked manual by the service, so a later import leaves it alone.
  const save = (event: FormEvent, supplier: Supplier) => {
    event.preventDefault();
    void run(async () => {
      if (editing) await send(`/products/${editing.id}`, form, "PATCH");
      else await send(`/suppliers/${supplier.id}/products`, form);
      reset();
      notice("Manual product price saved and protected from imports.");
    });
  };

  return { editing, form, reset, edit, setField, save };
}

export type ProductEditorState = ReturnType<typeof useProductEditor>;
