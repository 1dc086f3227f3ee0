// The supplier library's writes: suppliers, their manual products and the import
// of a price file. Each is made for one business, as its lists are.
import type { PriceImportPreview, PriceImportUpload, Supplier } from "@/features/finance/api/financeRecords";
import { financeChange, sendFinance, type FinanceWrites } from "@/features/finance/api/financeWrites";
import type { ProductForm } from "../lib/productForm";
import { MAX_IMPORT_BYTES, readFileBase64 } from "../lib/supplierLibraryRules";

export const FILE_TOO_LARGE = "File must be at most 5 MB.";

export const DELETE_FAILED = "Unable to delete supplier. Please try again.";

export interface SupplierFields {
  name: string;
  abbreviation: string;
}

/** A manual product: a change of the product `productId`, or a new product of the supplier. */
export interface ProductSave {
  productId: number | null;
  supplierId: number;
  form: ProductForm;
}

export interface PriceFile {
  supplierId: number;
  upload: PriceImportUpload;
}

export const supplierWrites = {
  add: (businessId: number) =>
    financeChange(businessId, (fields: SupplierFields) => sendFinance<Supplier>(businessId, "/suppliers", fields)),
  update: (businessId: number) =>
    financeChange(businessId, ({ supplierId, fields }: { supplierId: number; fields: SupplierFields }) =>
      sendFinance(businessId, `/suppliers/${supplierId}`, fields, "PATCH"),
    ),
  remove: (businessId: number) =>
    financeChange(
      businessId,
      (supplierId: number) => sendFinance(businessId, `/suppliers/${supplierId}`, undefined, "DELETE"),
      DELETE_FAILED,
    ),
  // A saved price is marked manual by the service, so a later import leaves it alone.
  saveProduct: (businessId: number) =>
    financeChange(businessId, ({ productId, supplierId, form }: ProductSave) =>
      productId !== null
        ? sendFinance(businessId, `/products/${productId}`, form, "PATCH")
        : sendFinance(businessId, `/suppliers/${supplierId}/products`, form),
    ),
  /** What the file would change: the service reads it and keeps nothing until the reviewed apply. */
  /** Choosing a price file is an action of the workspace like the others: the file read whole, as Base64. */
  readPriceFile: (businessId: number) =>
    financeChange(businessId, async (file: File): Promise<PriceImportUpload> => {
      if (file.size > MAX_IMPORT_BYTES) throw new Error(FILE_TOO_LARGE);
      return { filename: file.name, content_base64: await readFileBase64(file), mapping: {} };
    }),
  previewImport: (businessId: number) =>
    financeChange(businessId, ({ supplierId, upload }: PriceFile) =>
      sendFinance<PriceImportPreview>(businessId, `/suppliers/${supplierId}/imports/preview`, upload),
    ),
  applyImport: (businessId: number) =>
    financeChange(businessId, ({ supplierId, upload }: PriceFile) =>
      sendFinance(businessId, `/suppliers/${supplierId}/imports/apply`, upload),
    ),
};

/** The supplier library's running writes, as the library is handed them. */
export type SupplierWriteSet = FinanceWrites<typeof supplierWrites>;

/** What the library needs of its workspace besides the writes. */
export interface LibraryWorkspace {
  /** A write of the workspace runs: every control that changes something waits. */
  busy: boolean;
  notice: (text: string) => void;
}
