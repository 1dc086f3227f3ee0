/**
 * What the leads page holds besides its reads and writes: the open editor and
 * forms, the question asked, the expanded cards, the search and the notice.
 */
import type { Lead } from "@/records/leads";

export interface LeadsPageState {
  /** The lead whose editor replaces its card. */
  editingId: number | null;
  newLeadOpen: boolean;
  /** The lead whose activity dialog is open. */
  activityLead: Lead | null;
  expanded: ReadonlySet<number>;
  deleteTarget: Lead | null;
  archiveTarget: Lead | null;
  search: string;
  notice: string | null;
}

export type LeadsPageAction =
  | { type: "openNewLead" }
  | { type: "closeNewLead" }
  | { type: "edit"; leadId: number }
  | { type: "stopEditing" }
  /** The lead the address names opens in its editor, findable whatever was searched. */
  | { type: "openAddressed"; leadId: number }
  | { type: "logActivity"; lead: Lead }
  | { type: "closeActivity" }
  /** The service took an activity: the dialog shows the lead as answered, and its card opens on the history. */
  | { type: "activityLogged"; lead: Lead }
  | { type: "toggle"; leadId: number }
  | { type: "expandAll"; leadIds: readonly number[] }
  | { type: "collapseAll" }
  | { type: "askDelete"; lead: Lead }
  | { type: "closeDelete" }
  | { type: "askArchive"; lead: Lead }
  | { type: "closeArchive" }
  | { type: "search"; text: string }
  | { type: "notice"; text: string | null };

export const INITIAL_LEADS_PAGE_STATE: LeadsPageState = {
  editingId: null,
  newLeadOpen: false,
  activityLead: null,
  expanded: new Set(),
  deleteTarget: null,
  archiveTarget: null,
  search: "",
  notice: null,
};

export function leadsPageReducer(state: LeadsPageState, action: LeadsPageAction): LeadsPageState {
  switch (action.type) {
    case "openNewLead":
      return { ...state, newLeadOpen: true };
    case "closeNewLead":
      return { ...state, newLeadOpen: false };
    case "edit":
      return { ...state, editingId: action.leadId };
    case "stopEditing":
      return { ...state, editingId: null };
    case "openAddressed":
      return { ...state, editingId: action.leadId, search: "" };
    case "logActivity":
      return { ...state, activityLead: action.lead };
    case "closeActivity":
      return { ...state, activityLead: null };
    case "activityLogged":
      return { ...state, activityLead: action.lead, expanded: new Set(state.expanded).add(action.lead.id) };
    case "toggle": {
      const expanded = new Set(state.expanded);
      if (!expanded.delete(action.leadId)) expanded.add(action.leadId);
      return { ...state, expanded };
    }
    case "expandAll":
      return { ...state, expanded: new Set(action.leadIds) };
    case "collapseAll":
      return { ...state, expanded: new Set() };
    case "askDelete":
      return { ...state, deleteTarget: action.lead };
    case "closeDelete":
      return { ...state, deleteTarget: null };
    case "askArchive":
      return { ...state, archiveTarget: action.lead };
    case "closeArchive":
      return { ...state, archiveTarget: null };
    case "search":
      return { ...state, search: action.text };
    case "notice":
      return { ...state, notice: action.text };
  }
}
