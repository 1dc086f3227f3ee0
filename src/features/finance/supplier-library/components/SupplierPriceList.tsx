import { TextField, formPanelClass } from "@/components/form";
import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import type { PriceImportState } from "../hooks/usePriceImport";
import type { ProductEditorState } from "../hooks/useProductEditor";
import { ManualProductForm } from "./ManualProductForm";
import { PriceImport } from "./PriceImport";
import { SupplierProductTable } from "./SupplierProductTable";

interface SupplierPriceListProps {
  supplier: Supplier;
  /** The supplier's products that match the search. */
  matches: SupplierProduct[];
  search: string;
  onSearch: (search: string) => void;
  canEdit: boolean;
  busy: boolean;
  priceImport: PriceImportState;
  productEditor: ProductEditorState;
}

/** The shown supplier's price list: the search and the table, and for an editor the import and the manual product form. */
export function SupplierPriceList(props: SupplierPriceListProps) {
  const { supplier, matches, canEdit, busy, priceImport, productEditor } = props;
  return (
    <section className={formPanelClass}>
      <h2 className="text-lg font-semibold">{supplier.name} price list</h2>
      {canEdit ? (
        <PriceImport
          supplier={supplier}
          upload={priceImport.upload}
          preview={priceImport.preview}
          busy={busy}
          previewing={priceImport.previewing}
          applying={priceImport.applying}
          onFile={(file) => void priceImport.chooseFile(file)}
          onChange={priceImport.change}
          onPreview={(current) => void priceImport.requestPreview(supplier, current)}
          onApply={(current, hash) => void priceImport.apply(supplier, current, hash)}
        />
      ) : null}
      <TextField label="Search materials, SKU or specification" value={props.search} onChange={props.onSearch} />
      <p className="text-sm">{matches.length} matching products. Showing the first 100.</p>
      <SupplierProductTable supplier={supplier} products={matches} onEdit={canEdit ? productEditor.edit : null} />
      {canEdit ? <ManualProductForm supplier={supplier} busy={busy} editor={productEditor} /> : null}
    </section>
  );
}
