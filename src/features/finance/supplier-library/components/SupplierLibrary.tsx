import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import type { LibraryWorkspace, SupplierWriteSet } from "../api/supplierWrites";
import { useSupplierLibrary } from "../hooks/useSupplierLibrary";
import { DeleteSupplierDialog } from "./DeleteSupplierDialog";
import { SupplierChooser } from "./SupplierChooser";
import { SupplierPriceList } from "./SupplierPriceList";

export interface SupplierLibraryProps extends LibraryWorkspace {
  suppliers: Supplier[];
  products: SupplierProduct[];
  canEdit: boolean;
  writes: SupplierWriteSet;
}

/** The business's suppliers and their price lists. */
export function SupplierLibrary({ suppliers, products, canEdit, writes, notice, busy }: SupplierLibraryProps) {
  const library = useSupplierLibrary({ suppliers, products, writes, notice });
  const { selected, deletion } = library;
  return (
    <div className="space-y-4">
      <SupplierChooser
        suppliers={suppliers}
        selected={selected}
        canEdit={canEdit}
        busy={busy}
        form={library.supplierForm}
        onShow={library.show}
        onDelete={deletion.ask}
      />
      {selected ? (
        <SupplierPriceList
          supplier={selected}
          matches={library.matches}
          search={library.search}
          onSearch={library.setSearch}
          canEdit={canEdit}
          busy={busy}
          priceImport={library.priceImport}
          productEditor={library.productEditor}
        />
      ) : null}
      {deletion.supplier ? (
        <DeleteSupplierDialog
          supplier={deletion.supplier}
          busy={busy}
          error={deletion.error}
          onConfirm={deletion.confirm}
          onCancel={deletion.cancel}
        />
      ) : null}
    </div>
  );
}
