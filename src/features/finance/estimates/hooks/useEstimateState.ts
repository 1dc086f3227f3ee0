// The estimate editor's part of the workspace state (lib/estimateEditor.ts). It
// lives in the workspace, so the editor, its draft and its changed flag survive a
// visit to another tab.
import { useMemo, useReducer } from "react";
import type {
  Estimate,
  EstimateDraft,
  EstimateDraftLine,
  EstimateSnapshot,
  PreviewEstimate,
} from "@/features/finance/api/financeRecords";
import { estimateEditor, initialEditorState } from "../lib/estimateEditor";

export function useEstimateState(company: string, logo: string) {
  const [state, dispatch] = useReducer(estimateEditor, undefined, () => initialEditorState(company, logo));
  // Stable, so that the editor's memoised line rows are not drawn again for another line's edit.
  const changes = useMemo(
    () => ({
      dispatch,
      openEstimate: (estimate: Estimate) => dispatch({ type: "open", estimate }),
      openNewDraft: () => dispatch({ type: "openNew", company, logo }),
      closeEditor: () => dispatch({ type: "close" }),
      startChangeOrder: (estimate: Estimate) => dispatch({ type: "startChangeOrder", estimate }),
      patchDraft: (fields: Partial<EstimateDraft>) => dispatch({ type: "edit", fields }),
      patchLine: (index: number, fields: Partial<EstimateDraftLine>) => dispatch({ type: "editLine", index, fields }),
      removeLine: (index: number) => dispatch({ type: "removeLine", index }),
      profitAsMarkup: () => dispatch({ type: "profitAsMarkup" }),
      previewCalculated: (snapshot: EstimateSnapshot) => dispatch({ type: "previewCalculated", snapshot }),
      setPreview: (preview: PreviewEstimate | null) => dispatch({ type: "showPreview", preview }),
    }),
    [company, logo],
  );
  return { ...state, ...changes };
}

export type EstimateState = ReturnType<typeof useEstimateState>;
