import { useState, type FormEvent } from "react";
import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import { matchingProducts } from "../lib/supplierLibraryRules";
import type { BillingPanelProps } from "@/features/finance/workspace/hooks/useFinanceActions";
import { usePriceImport } from "./usePriceImport";
import { useProductEditor } from "./useProductEditor";

const DELETE_FAILED = "Unable to delete supplier. Please try again.";

interface SupplierLibraryInput extends Pick<BillingPanelProps, "run" | "send" | "notice"> {
  suppliers: Supplier[];
  products: SupplierProduct[];
}

/**
 * The state of the supplier library: the supplier shown, the supplier form, the search, the deletion
 * being confirmed, and the price import and product form of the supplier shown, which start again
 * whenever another supplier is shown.
 */
export function useSupplierLibrary({ suppliers, products, run, send, notice }: SupplierLibraryInput) {
  const [pickedId, setPickedId] = useState<number | null>(null);
  const [name, setName] = useState("");
  const [abbreviation, setAbbreviation] = useState("");
  const [search, setSearch] = useState("");
  const [toDelete, setToDelete] = useState<Supplier | null>(null);
  const [deleteError, setDeleteError] = useState("");
  const priceImport = usePriceImport({ run, send, notice });
  const productEditor = useProductEditor({ run, send, notice });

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

  const addSupplier = (event: FormEvent) => {
    event.preventDefault();
    void run(async () => {
      const supplier = await send<Supplier>("/suppliers", { name, abbreviation });
      show(supplier.id);
      clearSupplierForm();
      notice("Supplier created.");
    });
  };
  const updateSupplier = (supplier: Supplier) =>
    void run(async () => {
      await send(`/suppliers/${supplier.id}`, { name, abbreviation }, "PATCH");
      notice("Supplier updated. Existing estimate snapshots are preserved.");
    });
  const askToDelete = (supplier: Supplier) => {
    setDeleteError("");
    setToDelete(supplier);
  };
  const deleteSupplier = (supplier: Supplier) =>
    void run(async () => {
      try {
        await send(`/suppliers/${supplier.id}`, undefined, "DELETE");
      } catch (failure) {
        // The dialog stays open and tells why; the runner puts the same on the page banner.
        setDeleteError(failure instanceof Error && failure.message ? failure.message : DELETE_FAILED);
        throw failure;
      }
      setToDelete(null);
      show(null);
      setSearch("");
      clearSupplierForm();
      notice("Supplier deleted. Existing estimates, invoices, and history were kept.");
    });

  return {
    selected,
    matches,
    show,
    supplierForm: { name, abbreviation, setName, setAbbreviation, add: addSupplier, update: updateSupplier },
    search,
    setSearch,
    deletion: {
      supplier: toDelete,
      error: deleteError,
      ask: askToDelete,
      confirm: deleteSupplier,
      cancel: () => setToDelete(null),
    },
    priceImport,
    productEditor,
  };
}
