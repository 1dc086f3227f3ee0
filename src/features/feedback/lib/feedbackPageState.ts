/**
 * What the improvements page keeps while it is shown: the view, the capture
 * form, the one error line and the one success line, the improvement being
 * edited and the selection. Writes report here; nothing is stored.
 */
import { EMPTY_CAPTURE, type CaptureForm } from "./captureForm";

export type FeedbackView = "active" | "archived";

export const TITLE_MISSING = "Enter a title before adding the improvement.";
export const SUBMITTED = "Thank you! Your improvement has been submitted.";

export interface FeedbackPageState {
  view: FeedbackView;
  form: CaptureForm;
  error: string | null;
  success: string | null;
  editingId: number | null;
  selecting: boolean;
  selected: ReadonlySet<number>;
}

export type FeedbackPageAction =
  /** Switching views empties the selection. */
  | { type: "switchView"; view: FeedbackView }
  /** Turning selection mode on or off empties the selection. */
  | { type: "toggleSelecting" }
  | { type: "toggleSelected"; id: number }
  | { type: "select"; ids: readonly number[] }
  | { type: "edit"; id: number | null }
  | { type: "changeForm"; form: CaptureForm }
  | { type: "titleMissing" }
  | { type: "submitting" }
  | { type: "submitted" }
  | { type: "submitFailed"; text: string }
  /** An edit went through: the editor closes. */
  | { type: "saved" }
  /** A restore went through: back to the active view, the selection as it was. */
  | { type: "restored" }
  /** An archive or a permanent deletion went through. */
  | { type: "written" }
  | { type: "writeFailed"; text: string };

export const initialFeedbackPage: FeedbackPageState = {
  view: "active",
  form: EMPTY_CAPTURE,
  error: null,
  success: null,
  editingId: null,
  selecting: false,
  selected: new Set(),
};

export function feedbackPageReducer(state: FeedbackPageState, action: FeedbackPageAction): FeedbackPageState {
  switch (action.type) {
    case "switchView":
      return { ...state, view: action.view, selected: new Set() };
    case "toggleSelecting":
      return { ...state, selecting: !state.selecting, selected: new Set() };
    case "toggleSelected": {
      const selected = new Set(state.selected);
      if (!selected.delete(action.id)) selected.add(action.id);
      return { ...state, selected };
    }
    case "select":
      return { ...state, selected: new Set(action.ids) };
    case "edit":
      return { ...state, editingId: action.id };
    case "changeForm":
      return { ...state, form: action.form };
    case "titleMissing":
      return { ...state, error: TITLE_MISSING };
    case "submitting":
      return { ...state, error: null, success: null };
    case "submitted":
      return { ...state, error: null, success: SUBMITTED, form: EMPTY_CAPTURE };
    case "submitFailed":
      return { ...state, error: action.text, success: null };
    case "saved":
      return { ...state, error: null, editingId: null };
    case "restored":
      return { ...state, error: null, view: "active" };
    case "written":
      return { ...state, error: null };
    case "writeFailed":
      return { ...state, error: action.text };
  }
}
