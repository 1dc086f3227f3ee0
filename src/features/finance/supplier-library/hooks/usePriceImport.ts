import { useState } from "react";
import type { PriceImportPreview, PriceImportUpload, Supplier } from "@/features/finance/api/financeRecords";
import { MAX_IMPORT_BYTES, readFileBase64 } from "../lib/supplierLibraryRules";
import type { BillingPanelProps } from "@/features/finance/workspace/hooks/useFinanceActions";

/** A supplier's price file on its way in: the file read, its column mapping, the preview and the reviewed apply. */
export function usePriceImport({ run, send, notice }: Pick<BillingPanelProps, "run" | "send" | "notice">) {
  const [upload, setUpload] = useState<PriceImportUpload | null>(null);
  const [preview, setPreview] = useState<PriceImportPreview | null>(null);

  const reset = () => {
    setUpload(null);
    setPreview(null);
  };
  const chooseFile = (file: File) =>
    void run(async () => {
      if (file.size > MAX_IMPORT_BYTES) throw new Error("File must be at most 5 MB.");
      const content = await readFileBase64(file);
      setUpload({ filename: file.name, content_base64: content, mapping: {} });
      setPreview(null);
    });
  const change = (nextUpload: PriceImportUpload, nextPreview: PriceImportPreview) => {
    setUpload(nextUpload);
    setPreview(nextPreview);
  };
  const requestPreview = (supplier: Supplier, current: PriceImportUpload) =>
    void run(async () => {
      const answer = await send<PriceImportPreview>(`/suppliers/${supplier.id}/imports/preview`, current);
      setPreview(answer);
      setUpload({ ...current, mapping: answer.mapping });
    });
  const apply = (supplier: Supplier, current: PriceImportUpload, hash: string) =>
    void run(async () => {
      await send(`/suppliers/${supplier.id}/imports/apply`, { ...current, preview_hash: hash });
      reset();
      notice("Supplier prices imported. Existing estimate prices were preserved.");
    });

  return { upload, preview, reset, chooseFile, change, requestPreview, apply };
}

export type PriceImportState = ReturnType<typeof usePriceImport>;
