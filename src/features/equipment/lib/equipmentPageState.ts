/**
 * What the equipment page holds between drawings: the chosen workspace and
 * view, the selected record, the new-record form (with the record selected
 * before it opened, which leaving it selects again), the archive or delete
 * question and the page's error banner.
 */
import type { Equipment, EquipmentScope } from "../api/equipmentRecords";

export type EquipmentActionKind = "archive" | "delete";

export interface EquipmentAction {
  kind: EquipmentActionKind;
  equipment: Equipment;
}

export interface EquipmentPageState {
  /** The workspace chosen here; until then the user's primary business. */
  workspaceChoice: EquipmentScope | null;
  archivedView: boolean;
  selectedId: number | null;
  creating: boolean;
  idBeforeCreating: number | null;
  discardOpen: boolean;
  /** Grows with each new form, so that each starts empty. */
  formGeneration: number;
  pageError: string | null;
  action: EquipmentAction | null;
}

export type EquipmentPageEvent =
  | { type: "scopeChosen"; scope: EquipmentScope }
  | { type: "viewChosen"; archived: boolean }
  | { type: "recordChosen"; id: number }
  | { type: "newStarted"; shownId: number | null }
  | { type: "discardAsked" }
  | { type: "discardDeclined" }
  | { type: "formLeft" }
  | { type: "created"; id: number }
  | { type: "actionAsked"; action: EquipmentAction }
  | { type: "actionCancelled" }
  | { type: "actionDone" }
  /** The permanent delete archived the record before it was refused: the question now speaks of an archived one. */
  | { type: "archivedBeforeRefusal"; at: string }
  | { type: "restored" }
  | { type: "failed"; text: string }
  | { type: "errorCleared" };

export const initialEquipmentPageState: EquipmentPageState = {
  workspaceChoice: null,
  archivedView: false,
  selectedId: null,
  creating: false,
  idBeforeCreating: null,
  discardOpen: false,
  formGeneration: 0,
  pageError: null,
  action: null,
};

export function equipmentPageReducer(state: EquipmentPageState, event: EquipmentPageEvent): EquipmentPageState {
  switch (event.type) {
    case "scopeChosen":
      return { ...state, workspaceChoice: event.scope, selectedId: null };
    case "viewChosen":
      return { ...state, archivedView: event.archived, creating: false, discardOpen: false, selectedId: null };
    case "recordChosen":
      return { ...state, creating: false, discardOpen: false, selectedId: event.id };
    case "newStarted":
      return {
        ...state,
        pageError: null,
        idBeforeCreating: event.shownId,
        creating: true,
        discardOpen: false,
        formGeneration: state.formGeneration + 1,
      };
    case "discardAsked":
      return { ...state, discardOpen: true };
    case "discardDeclined":
      return { ...state, discardOpen: false };
    case "formLeft":
      return {
        ...state,
        creating: false,
        discardOpen: false,
        selectedId: state.idBeforeCreating,
        idBeforeCreating: null,
        pageError: null,
      };
    case "created":
      return { ...state, pageError: null, creating: false, idBeforeCreating: null, selectedId: event.id };
    case "actionAsked":
      return { ...state, action: event.action };
    case "actionCancelled":
      return { ...state, action: null };
    case "actionDone":
      return { ...state, pageError: null, action: null, selectedId: null };
    case "archivedBeforeRefusal": {
      if (!state.action) return state;
      const equipment = { ...state.action.equipment, archived_at: event.at, is_archived: true };
      return { ...state, action: { ...state.action, equipment } };
    }
    case "restored":
      return { ...state, archivedView: false };
    case "failed":
      return { ...state, pageError: event.text };
    case "errorCleared":
      return { ...state, pageError: null };
  }
}
