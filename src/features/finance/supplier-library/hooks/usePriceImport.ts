import { useState } from "react";
import type { PriceImportPreview, PriceImportUpload, Supplier } from "@/features/finance/api/financeRecords";
import type { LibraryWorkspace, SupplierWriteSet } from "../api/supplierWrites";

interface PriceImportInput extends Pick<LibraryWorkspace, "notice"> {
  writes: Pick<SupplierWriteSet, "readPriceFile" | "previewImport" | "applyImport">;
}

/** A supplier's price file on its way in: the file read, its column mapping, the preview and the reviewed apply. */
export function usePriceImport({ writes, notice }: PriceImportInput) {
  const { readPriceFile, previewImport, applyImport } = writes;
  const [upload, setUpload] = useState<PriceImportUpload | null>(null);
  const [preview, setPreview] = useState<PriceImportPreview | null>(null);

  const reset = () => {
    setUpload(null);
    setPreview(null);
  };
  const chooseFile = async (file: File) => {
    const outcome = await readPriceFile.run(file);
    if (!outcome.ok) return;
    setUpload(outcome.value);
    setPreview(null);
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
