// Pure rules of the supplier library: product search, the mapping overlay, when an import may be applied.
import type { ImportField, PriceImportPreview, PriceImportUpload, SupplierProduct } from "@/features/finance/api/financeRecords";

export const SHOWN_PRODUCTS = 100;
export const SHOWN_ERRORS = 20;
export const MAX_IMPORT_BYTES = 5_000_000;
export const MAPPING_CHANGED = "Mapping changed. Preview again.";

/** The supplier's products whose description, sku and key contain the search, case aside. */
export function matchingProducts(products: SupplierProduct[], supplierId: number, search: string): SupplierProduct[] {
  const needle = search.toLowerCase();
  return products.filter(
    (product) =>
      product.supplier_id === supplierId &&
      [product.description, product.sku, product.equivalence_key ?? ""].join(" ").toLowerCase().includes(needle),
  );
}

/** A mapping choice: the preview's mapping under the upload's, the new choice on top; the preview must be run again. */
export function changeMapping(upload: PriceImportUpload, preview: PriceImportPreview, field: ImportField, header: string) {
  return {
    upload: { ...upload, mapping: { ...preview.mapping, ...upload.mapping, [field]: header } },
    preview: { ...preview, preview_hash: "", errors: [MAPPING_CHANGED], error_count: undefined },
  };
}

export function canApplyImport(preview: PriceImportPreview | null, busy: boolean): boolean {
  return !!preview && !busy && preview.errors.length === 0 && preview.rows.length > 0 && preview.preview_hash !== "";
}

/**
 * The errors shown and, beyond the cap, the line giving their full count. The service names only
 * the first errors of a large file and counts them all in `count`.
 */
export function errorLines(errors: string[], count = errors.length): { shown: string[]; total: string | null } {
  const total = Math.max(count, errors.length);
  return {
    shown: errors.slice(0, SHOWN_ERRORS),
    total: total > SHOWN_ERRORS ? `${total} errors total. Correct the file and upload again.` : null,
  };
}

/** A file's bytes as standard Base64, read by the web view (no 5 MB argument list). */
export function readFileBase64(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result ?? "");
      resolve(url.slice(url.indexOf(",") + 1));
    };
    reader.onerror = () => reject(reader.error ?? new Error("The file could not be read."));
    reader.readAsDataURL(file);
  });
}
