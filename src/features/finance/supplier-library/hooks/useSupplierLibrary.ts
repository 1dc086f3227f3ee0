import { useState, type FormEvent } from "react";
import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import type { LibraryWorkspace, SupplierWriteSet } from "../api/supplierWrites";
import { matchingProducts } from "../lib/supplierLibraryRules";
import { usePriceImport } from "./usePriceImport";
import { useProductEditor } from "./useProductEditor";

interface SupplierLibraryInput extends Pick<LibraryWorkspace, "notice"> {
  suppliers: Supplier[];
  products: SupplierProduct[];
  writes: SupplierWriteSet;
}

/**
 * The state of the supplier library: the supplier shown, the supplier form, the search, the deletion
 * being confirmed, and the price import and product form of the supplier shown, which start again
 * whenever another supplier is shown.
 */
export function useSupplierLibrary({ suppliers, products, writes, notice }: SupplierLibraryInput) {
  const [pickedId, setPickedId] = useState<number | null>(null);
  const [name, setName] = useState("");
  const [abbreviation, setAbbreviation] = useState("");
  const [search, setSearch] = useState("");
  const [toDelete, setToDelete] = useState<Supplier | null>(null);
  const priceImport = usePriceImport({ writes, notice });
  const productEditor = useProductEditor({ saveProduct: writes.saveProduct, notice });

  const selected = suppliers.find((supplier) => supplier.id === pickedId) ?? suppliers[0] ?? null;
  const matches = selected ? matchingProducts(products, selected.id, search) : [];

  const show = (supplierId: number | null) => {
    setPickedId(supplierId);
    priceImport.reset();
    productEditor.reset();
  };
  const clearSupplierForm = () => {
    setName("");
    setAbbreviation("");
  };

  const addSupplier = async (event: FormEvent) => {
    event.preventDefault();
    const outcome = await writes.add.run({ name, abbreviation });
    if (!outcome.ok) return;
    show(outcome.value.id);
    clearSupplierForm();
    notice("Supplier created.");
  };
  const updateSupplier = async (supplier: Supplier) => {
    const outcome = await writes.update.run({ supplierId: supplier.id, fields: { name, abbreviation } });
    if (outcome.ok) notice("Supplier updated. Existing estimate snapshots are preserved.");
  };
  const askToDelete = (supplier: Supplier) => {
    writes.remove.clearError();
    setToDelete(supplier);
  };
  // A refusal keeps the dialog open with the write's text inside it; the workspace's banner shows it too.
  const deleteSupplier = async (supplier: Supplier) => {
    const outcome = await writes.remove.run(supplier.id);
    if (!outcome.ok) return;
    setToDelete(null);
    show(null);
    setSearch("");
    clearSupplierForm();
    notice("Supplier deleted. Existing estimates, invoices, and history were kept.");
  };

  return {
    selected,
    matches,
    show,
    supplierForm: {
      name,
      abbreviation,
      setName,
      setAbbreviation,
      add: (event: FormEvent) => void addSupplier(event),
      update: (supplier: Supplier) => void updateSupplier(supplier),
      adding: writes.add.isPending,
      updating: writes.update.isPending,
    },
    search,
    setSearch,
    deletion: {
      supplier: toDelete,
      error: writes.remove.error ?? "",
      ask: askToDelete,
      confirm: (supplier: Supplier) => void deleteSupplier(supplier),
      cancel: () => setToDelete(null),
    },
    priceImport,
    productEditor,
  };
}
