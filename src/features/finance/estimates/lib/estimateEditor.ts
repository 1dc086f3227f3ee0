// The estimate editor's state and its changes: whether the editor is open and
// on which estimate, the draft and whether it changed since it was opened or
// saved, the service's latest calculation of it, and the preview shown.
import type {
  Estimate,
  EstimateDraft,
  EstimateDraftLine,
  EstimateSnapshot,
  PreviewEstimate,
} from "@/features/finance/api/financeRecords";
import { sortedJson } from "@/features/finance/lib/estimateRules";
import { estimateDraftFromSnapshot, newEstimateDraft, newEstimateLine } from "@/features/finance/lib/estimateDraft";

export interface EstimateEditorState {
  editorOpen: boolean;
  /** The saved estimate the editor shows; null for a new estimate or change order. */
  current: Estimate | null;
  draft: EstimateDraft;
  /** The draft differs from the estimate as it was opened or saved. */
  changed: boolean;
  calculation: EstimateSnapshot | null;
  calculating: boolean;
  calculationError: string;
  preview: PreviewEstimate | null;
  /** The approved estimate a new change order is drafted from. */
  changeOrderParent: number | null;
}

export type EstimateEditorAction =
  | { type: "open"; estimate: Estimate }
  | { type: "openNew"; company: string; logo: string }
  | { type: "close" }
  | { type: "startChangeOrder"; estimate: Estimate }
  | { type: "edit"; fields: Partial<EstimateDraft> }
  | { type: "editLine"; index: number; fields: Partial<EstimateDraftLine> }
  | { type: "removeLine"; index: number }
  | { type: "profitAsMarkup" }
  | { type: "calculationStarted" }
  | { type: "calculationStopped" }
  | { type: "calculated"; snapshot: EstimateSnapshot }
  | { type: "calculationFailed"; error: string }
  | { type: "previewCalculated"; snapshot: EstimateSnapshot }
  | { type: "showPreview"; preview: PreviewEstimate | null };

/** A new draft with the business's name and, when it can be drawn, its logo. */
export function brandedDraft(company: string, logo: string): EstimateDraft {
  const usable = logo.startsWith("https://") || logo.startsWith("data:image/");
  return { ...newEstimateDraft(), company_name: company, logo_url: usable ? logo : "" };
}

export function initialEditorState(company: string, logo: string): EstimateEditorState {
  return {
    editorOpen: false,
    current: null,
    draft: brandedDraft(company, logo),
    changed: false,
    calculation: null,
    calculating: false,
    calculationError: "",
    preview: null,
    changeOrderParent: null,
  };
}

export function estimateEditor(state: EstimateEditorState, action: EstimateEditorAction): EstimateEditorState {
  switch (action.type) {
    case "open":
      return {
        ...state,
        editorOpen: true,
        changed: false,
        current: action.estimate,
        draft: estimateDraftFromSnapshot(action.estimate),
        calculation: action.estimate.snapshot,
        changeOrderParent: null,
      };
    case "openNew":
      return {
        ...state,
        editorOpen: true,
        changed: false,
        current: null,
        draft: brandedDraft(action.company, action.logo),
        calculation: null,
        changeOrderParent: null,
      };
    case "close":
      return { ...state, editorOpen: false, changed: false, current: null, calculation: null };
    case "startChangeOrder": {
      // The approved estimate's branding and pricing, one labor line and no discount.
      const { estimate } = action;
      const draft = {
        ...estimateDraftFromSnapshot(estimate),
        title: `Change order · ${estimate.snapshot.title}`,
        expected_version: 1,
        lines: [newEstimateLine("labor")],
        discount: "0",
        discount_mode: "none",
      };
      return { ...state, changeOrderParent: estimate.id, current: null, draft, calculation: null };
    }
    case "edit":
      return { ...state, draft: { ...state.draft, ...action.fields }, changed: true };
    case "editLine": {
      const lines = state.draft.lines.map((line, at) => (at === action.index ? { ...line, ...action.fields } : line));
      return { ...state, draft: { ...state.draft, lines }, changed: true };
    }
    case "removeLine": {
      const lines = state.draft.lines.filter((_, at) => at !== action.index);
      return { ...state, draft: { ...state.draft, lines }, changed: true };
    }
    case "profitAsMarkup":
      // Older estimates priced profit as a margin; an editable one moves to markup with the same percent.
      return { ...state, draft: { ...state.draft, profit_mode: "markup" }, changed: true, calculation: null };
    case "calculationStarted":
      return { ...state, calculating: true, calculationError: "" };
    case "calculationStopped":
      return state.calculating || state.calculationError ? { ...state, calculating: false, calculationError: "" } : state;
    case "calculated":
      return { ...state, calculation: action.snapshot, calculating: false };
    case "calculationFailed":
      return { ...state, calculationError: action.error, calculating: false };
    case "previewCalculated": {
      // Key order alone never counts as a change of the saved estimate.
      const { current } = state;
      const differs = current !== null && sortedJson(action.snapshot) !== sortedJson(current.snapshot);
      return { ...state, calculation: action.snapshot, changed: state.changed || differs };
    }
    case "showPreview":
      return { ...state, preview: action.preview };
  }
}
