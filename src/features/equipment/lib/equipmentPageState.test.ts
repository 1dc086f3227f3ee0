// @vitest-environment node
import type { Equipment } from "../api/equipmentRecords";
import {
  equipmentPageReducer,
  initialEquipmentPageState,
  type EquipmentPageEvent,
  type EquipmentPageState,
} from "./equipmentPageState";

const truck = { id: 7, name: "Truck 7", archived_at: null, is_archived: false } as Equipment;
const creating: Partial<EquipmentPageState> = { creating: true, idBeforeCreating: 4, discardOpen: true, selectedId: null };

describe("equipmentPageReducer", () => {
  it.each<[string, Partial<EquipmentPageState>, EquipmentPageEvent, Partial<EquipmentPageState>]>([
    [
      "a workspace chosen forgets the selection",
      { selectedId: 3 },
      { type: "scopeChosen", scope: 2 },
      { workspaceChoice: 2, selectedId: null },
    ],
    [
      "a view chosen closes the new form and its question and forgets the selection",
      { ...creating, selectedId: 3 },
      { type: "viewChosen", archived: true },
      { archivedView: true, creating: false, discardOpen: false, selectedId: null },
    ],
    [
      "a record chosen closes the new form",
      creating,
      { type: "recordChosen", id: 9 },
      { creating: false, discardOpen: false, selectedId: 9 },
    ],
    [
      "a new form remembers the shown record, clears the error and starts empty",
      { pageError: "Refused.", formGeneration: 2, discardOpen: true },
      { type: "newStarted", shownId: 3 },
      { creating: true, idBeforeCreating: 3, pageError: null, discardOpen: false, formGeneration: 3 },
    ],
    ["leaving a changed form asks first", creating, { type: "discardAsked" }, { discardOpen: true, creating: true }],
    ["keeping on editing closes the question", creating, { type: "discardDeclined" }, { discardOpen: false, creating: true }],
    [
      "leaving the form selects the record shown before and clears the error",
      { ...creating, pageError: "Refused." },
      { type: "formLeft" },
      { creating: false, discardOpen: false, selectedId: 4, idBeforeCreating: null, pageError: null },
    ],
    [
      "a created record is selected and the form closes",
      { ...creating, pageError: "Refused." },
      { type: "created", id: 12 },
      { creating: false, idBeforeCreating: null, selectedId: 12, pageError: null },
    ],
    [
      "a question answered closes it, clears the error and forgets the selection",
      { action: { kind: "archive", equipment: truck }, pageError: "Refused.", selectedId: 7 },
      { type: "actionDone" },
      { action: null, pageError: null, selectedId: null },
    ],
    [
      "a question cancelled closes it",
      { action: { kind: "delete", equipment: truck } },
      { type: "actionCancelled" },
      { action: null },
    ],
    [
      "a delete refused after its archive speaks of the archived record",
      { action: { kind: "delete", equipment: truck } },
      { type: "archivedBeforeRefusal", at: "2026-12-13T10:00:00.000Z" },
      {
        action: {
          kind: "delete",
          equipment: { ...truck, archived_at: "2026-12-13T10:00:00.000Z", is_archived: true },
        },
      },
    ],
    ["a restored record shows in the active view", { archivedView: true }, { type: "restored" }, { archivedView: false }],
    ["a failure shows in the banner", {}, { type: "failed", text: "Refused." }, { pageError: "Refused." }],
    ["the banner clears", { pageError: "Refused." }, { type: "errorCleared" }, { pageError: null }],
  ])("%s", (_case, before, event, after) => {
    const state = { ...initialEquipmentPageState, ...before };
    expect(equipmentPageReducer(state, event)).toEqual({ ...state, ...after });
  });

  it("leaves the state alone when a late refusal finds no question open", () => {
    const event: EquipmentPageEvent = { type: "archivedBeforeRefusal", at: "2026-12-13T10:00:00.000Z" };
    expect(equipmentPageReducer(initialEquipmentPageState, event)).toBe(initialEquipmentPageState);
  });
});
