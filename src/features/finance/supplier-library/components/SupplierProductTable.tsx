import type { Supplier, SupplierProduct } from "@/features/finance/api/financeRecords";
import { SHOWN_PRODUCTS } from "../lib/supplierLibraryRules";
import { formatCents } from "@/records/money";

interface SupplierProductTableProps {
  supplier: Supplier;
  /** Every matching product; the table draws the first `SHOWN_PRODUCTS`. */
  products: SupplierProduct[];
  /** Opens a product in the manual product form; none for a reader. */
  onEdit: ((product: SupplierProduct) => void) | null;
}

export function SupplierProductTable({ supplier, products, onEdit }: SupplierProductTableProps) {
  return (
    <div className="max-h-[32rem] overflow-auto">
      <table className="w-full text-left text-sm">
        <thead>
          <tr>
            <th>SKU / material</th>
            <th>Unit</th>
            <th>Unit price</th>
            <th>Supplier</th>
            <th>Specification key</th>
            <th>Updated</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {products.slice(0, SHOWN_PRODUCTS).map((product) => (
            <tr key={product.id}>
              <td>
                {product.sku} · {product.description}
                {product.manual ? <span className="block text-xs text-graphite">Manual · protected from imports</span> : null}
              </td>
              <td>{product.unit}</td>
              <td>{formatCents(product.price_cents)}</td>
              <td>{supplier.abbreviation}</td>
              <td>{product.equivalence_key || "Not matched"}</td>
              <td>{new Date(product.updated_at).toLocaleDateString()}</td>
              <td>
                {onEdit ? (
                  <button type="button" className="underline" onClick={() => onEdit(product)}>
                    Edit
                  </button>
                ) : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
