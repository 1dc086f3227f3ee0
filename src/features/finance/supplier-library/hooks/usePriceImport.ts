import { useState } from "react";
import { errorText } from "@/lib/errorText";
import type { PriceImportPreview, PriceImportUpload, Supplier } from "@/features/finance/api/financeRecords";
import { ACTION_FAILED } from "@/features/finance/api/financeWrites";
import type { LibraryWorkspace, SupplierWriteSet } from "../api/supplierWrites";
import { MAX_IMPORT_BYTES, readFileBase64 } from "../lib/supplierLibraryRules";

export const FILE_TOO_LARGE = "File must be at most 5 MB.";

interface PriceImportInput extends Pick<LibraryWorkspace, "notice" | "fail" | "begin"> {
  writes: Pick<SupplierWriteSet, "previewImport" | "applyImport">;
}

/** A supplier's price file on its way in: the file read, its column mapping, the preview and the reviewed apply. */
export function usePriceImport({ writes, notice, fail, begin }: PriceImportInput) {
  const { previewImport, applyImport } = writes;
  const [upload, setUpload] = useState<PriceImportUpload | null>(null);
  const [preview, setPreview] = useState<PriceImportPreview | null>(null);
  // Reading the file comes before any request and is no write: a flag of its own.
  const [reading, setReading] = useState(false);

  const reset = () => {
    setUpload(null);
    setPreview(null);
  };
  const chooseFile = async (file: File) => {
    if (!begin()) return;
    if (file.size > MAX_IMPORT_BYTES) {
      fail(FILE_TOO_LARGE);
      return;
    }
    setReading(true);
    try {
      const content = await readFileBase64(file);
      setUpload({ filename: file.name, content_base64: content, mapping: {} });
      setPreview(null);
    } catch (failure) {
      fail(errorText(failure, ACTION_FAILED));
    } finally {
      setReading(false);
    }
  };
  const change = (nextUpload: PriceImportUpload, nextPreview: PriceImportPreview) => {
    setUpload(nextUpload);
    setPreview(nextPreview);
  };
  const requestPreview = async (supplier: Supplier, current: PriceImportUpload) => {
    const outcome = await previewImport.run({ supplierId: supplier.id, upload: current });
    if (!outcome.ok) return;
    setPreview(outcome.value);
    setUpload({ ...current, mapping: outcome.value.mapping });
  };
  const apply = async (supplier: Supplier, current: PriceImportUpload, hash: string) => {
    const outcome = await applyImport.run({ supplierId: supplier.id, upload: { ...current, preview_hash: hash } });
    if (!outcome.ok) return;
    reset();
    notice("Supplier prices imported. Existing estimate prices were preserved.");
  };

  return {
    upload,
    preview,
    reading,
    previewing: previewImport.isPending,
    applying: applyImport.isPending,
    reset,
    chooseFile,
    change,
    requestPreview,
    apply,
  };
}

export type PriceImportState = ReturnType<typeof usePriceImport>;
