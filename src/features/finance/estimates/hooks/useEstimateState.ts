// The estimate editor's part of the workspace state. It lives in the workspace,
// so the editor, its draft and its changed flag survive a visit to another tab.
import { useCallback, useState } from "react";
import type { Estimate, EstimateDraft, EstimateDraftLine, EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { estimateDraftFromSnapshot, newEstimateDraft, newEstimateLine } from "@/features/finance/types";

/** The estimate shown in the preview dialog: a saved one, or an unsaved calculation. */
export interface PreviewEstimate {
  id?: number;
  kind: string;
  status: string;
  snapshot: EstimateSnapshot;
}

export function brandedDraft(company: string, logo: string): EstimateDraft {
  const usable = logo.startsWith("https://") || logo.startsWith("data:image/");
  return { ...newEstimateDraft(), company_name: company, logo_url: usable ? logo : "" };
}

export function useEstimateState(company: string, logo: string) {
  const [editorOpen, setEditorOpen] = useState(false);
  const [current, setCurrent] = useState<Estimate | null>(null);
  const [draft, setDraft] = useState<EstimateDraft>(() => brandedDraft(company, logo));
  const [changed, setChanged] = useState(false);
  const [calculation, setCalculation] = useState<EstimateSnapshot | null>(null);
  const [calculating, setCalculating] = useState(false);
  const [calculationError, setCalculationError] = useState("");
  const [preview, setPreview] = useState<PreviewEstimate | null>(null);
  const [changeOrderParent, setChangeOrderParent] = useState<number | null>(null);

  const openEstimate = useCallback((estimate: Estimate) => {
    setEditorOpen(true);
    setChanged(false);
    setCurrent(estimate);
    setDraft(estimateDraftFromSnapshot(estimate));
    setCalculation(estimate.snapshot);
    setChangeOrderParent(null);
  }, []);

  const openNewDraft = useCallback(() => {
    setEditorOpen(true);
    setChanged(false);
    setCurrent(null);
    setDraft(brandedDraft(company, logo));
    setCalculation(null);
    setChangeOrderParent(null);
  }, [company, logo]);

  const closeEditor = useCallback(() => {
    setEditorOpen(false);
    setChanged(false);
    setCurrent(null);
    setCalculation(null);
  }, []);

  /** A change order drafted from an approved estimate: its branding and pricing, one labor line, no discount. */
  const startChangeOrder = useCallback((estimate: Estimate) => {
    setChangeOrderParent(estimate.id);
    setCurrent(null);
    setDraft({
      ...estimateDraftFromSnapshot(estimate),
      title: `Change order · ${estimate.snapshot.title}`,
      expected_version: 1,
      lines: [newEstimateLine("labor")],
      discount: "0",
      discount_mode: "none",
    });
    setCalculation(null);
  }, []);

  const patchDraft = useCallback((fields: Partial<EstimateDraft>) => {
    setDraft((previous) => ({ ...previous, ...fields }));
    setChanged(true);
  }, []);

  const patchLine = useCallback((index: number, fields: Partial<EstimateDraftLine>) => {
    setDraft((previous) => ({
      ...previous,
      lines: previous.lines.map((line, at) => (at === index ? { ...line, ...fields } : line)),
    }));
    setChanged(true);
  }, []);

  const removeLine = useCallback((index: number) => {
    setDraft((previous) => ({ ...previous, lines: previous.lines.filter((_, at) => at !== index) }));
    setChanged(true);
  }, []);

  return {
    editorOpen,
    current,
    draft,
    changed,
    setChanged,
    calculation,
    setCalculation,
    calculating,
    setCalculating,
    calculationError,
    setCalculationError,
    preview,
    setPreview,
    changeOrderParent,
    openEstimate,
    openNewDraft,
    closeEditor,
    startChangeOrder,
    patchDraft,
    patchLine,
    removeLine,
    setDraft,
  };
}

export type EstimateState = ReturnType<typeof useEstimateState>;
