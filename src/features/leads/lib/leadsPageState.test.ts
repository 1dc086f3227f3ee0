// @vitest-environment node
import type { Lead } from "@/records/leads";
import { INITIAL_LEADS_PAGE_STATE, leadsPageReducer, type LeadsPageAction, type LeadsPageState } from "./leadsPageState";

const lead = (id: number) => ({ id, customer_name: `Lead ${id}` }) as Lead;

const expandedOn = (...ids: number[]): LeadsPageState => ({ ...INITIAL_LEADS_PAGE_STATE, expanded: new Set(ids) });
const searching = { ...INITIAL_LEADS_PAGE_STATE, search: "roof", editingId: 4 };

describe("the leads page's state", () => {
  it.each<[string, LeadsPageState, LeadsPageAction[], Partial<LeadsPageState>]>([
    ["a toggle opens a closed card", expandedOn(1), [{ type: "toggle", leadId: 2 }], { expanded: new Set([1, 2]) }],
    ["a toggle closes an open card", expandedOn(1, 2), [{ type: "toggle", leadId: 1 }], { expanded: new Set([2]) }],
    ["Expand All opens every card given", expandedOn(1), [{ type: "expandAll", leadIds: [2, 3] }], { expanded: new Set([2, 3]) }],
    ["Collapse All closes every card", expandedOn(1, 2), [{ type: "collapseAll" }], { expanded: new Set() }],
    [
      "the addressed lead opens in its editor and the search is emptied",
      searching,
      [{ type: "openAddressed", leadId: 7 }],
      { editingId: 7, search: "" },
    ],
    ["editing another lead keeps the search", searching, [{ type: "edit", leadId: 7 }], { editingId: 7, search: "roof" }],
    [
      "a logged activity shows the answered lead and opens its card",
      { ...expandedOn(1), activityLead: lead(2) },
      [{ type: "activityLogged", lead: lead(2) }],
      { activityLead: lead(2), expanded: new Set([1, 2]) },
    ],
    [
      "each question closes on its own",
      { ...INITIAL_LEADS_PAGE_STATE, deleteTarget: lead(1), archiveTarget: lead(2) },
      [{ type: "closeDelete" }],
      { deleteTarget: null, archiveTarget: lead(2) },
    ],
  ])("%s", (_case, state, actions, expected) => {
    const after = actions.reduce(leadsPageReducer, state);
    expect(after).toEqual({ ...state, ...expected });
  });

  it("leaves the state it was given as it was", () => {
    const state = expandedOn(1);
    leadsPageReducer(state, { type: "toggle", leadId: 2 });
    expect(state.expanded).toEqual(new Set([1]));
  });
});
