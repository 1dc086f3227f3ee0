import { useState, type FormEvent } from "react";
import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import type { LibraryWorkspace, SupplierWriteSet } from "../api/supplierWrites";
import { BLANK_PRODUCT_FORM, productFormOf, type ProductForm } from "../lib/productForm";

interface ProductEditorInput extends Pick<LibraryWorkspace, "notice"> {
  saveProduct: SupplierWriteSet["saveProduct"];
}

/** The manual product form: a new product, or the product whose Edit was pressed. */
export function useProductEditor({ saveProduct, notice }: ProductEditorInput) {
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
  const save = async (event: FormEvent, supplier: Supplier) => {
    event.preventDefault();
    const outcome = await saveProduct.run({ productId: editing?.id ?? null, supplierId: supplier.id, form });
    if (!outcome.ok) return;
    reset();
    notice("Manual product price saved and protected from imports.");
  };

  return { editing, form, saving: saveProduct.isPending, reset, edit, setField, save };
}

export type ProductEditorState = ReturnType<typeof useProductEditor>;
