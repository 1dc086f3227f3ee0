// The order of a workspace's lists: a section reordered as a whole, and an
// item moved to a place in another section (or its own). Positions are
// renumbered 0, 1, 2 … in the new order; tasks hidden until due keep their
// relative order after the shown ones. An item moved into Operating
// Procedures has no schedule yet and waits for one as a Custom procedure; an
// item moved out of it drops its schedule.
import { HttpError } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { COMMAND_CENTER_ITEMS } from "../../store/seed/commandCenter.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { AREA, SCOPE, SECTIONS, findItem, inOrder, isDue, scopeFilter } from "./items.mjs";

const RECURRING = "recurring";
const NO_RECURRENCE = {
  procedure_group: null,
  recurrence_type: null,
  recurrence_schedule: null,
  recurrence_anchor_on: null,
  recurrence_summary: null,
  recurrence_needs_repair: false,
  last_completed_on: null,
};
const AWAITING_SCHEDULE = {
  procedure_group: "custom",
  recurrence_type: "custom",
  recurrence_schedule: null,
  recurrence_anchor_on: null,
  recurrence_summary: null,
  recurrence_needs_repair: true,
};

function sectionParam(section) {
  if (!SECTIONS.includes(section)) throw new HttpError(404, "Section not found.");
  return section;
}

/** The items of one section of one workspace: those shown, in order, and those hidden until due. */
function sectionItems({ store, customer, user }, section, belongs) {
  const all = store
    .table(COMMAND_CENTER_ITEMS)
    .where((item) => item.customer_id === customer.id && item.section === section && belongs(item))
    .sort(inOrder);
  return { shown: all.filter((item) => isDue(store, user, item)), hidden: all.filter((item) => !isDue(store, user, item)) };
}

function renumber(items) {
  items.forEach((item, index) => (item.position = index));
}

/** Whether two items lie in the same workspace. */
function sameWorkspace(a, b) {
  return a.business_id === b.business_id && a.owner_user_id === b.owner_user_id;
}

export const routes = [
  {
    method: "POST",
    path: "/command-center/sections/:section/reorder",
    ...AREA,
    query: { personal: SCOPE.personal, business_id: SCOPE.business_id },
    body: { item_ids: t.list(t.integer({ min: 1 }), { required: true, max: 10_000 }) },
    handler(context) {
      const section = sectionParam(context.params.section);
      const belongs = scopeFilter(context.store, context.customer, context.user, context.queryInput);
      const { shown, hidden } = sectionItems(context, section, belongs);
      const ids = context.input.item_ids;
      const byId = new Map(shown.map((item) => [item.id, item]));
      const exact = ids.length === shown.length && new Set(ids).size === ids.length && ids.every((id) => byId.has(id));
      if (!exact) {
        throw unprocessable(["body", "item_ids"], "List every item of the section exactly once.");
      }
      renumber([...ids.map((id) => byId.get(id)), ...hidden]);
      return { item_ids: ids };
    },
  },
  {
    method: "POST",
    path: "/command-center/items/:id/move",
    ...AREA,
    body: { section: t.enum(SECTIONS, { required: true }), position: t.integer({ required: true }) },
    handler(context) {
      const item = findItem(context);
      const { section, position } = context.input;
      const source = item.section;
      const inWorkspace = (entry) => sameWorkspace(entry, item);
      const target = sectionItems(context, section, inWorkspace);
      const others = target.shown.filter((entry) => entry.id !== item.id);
      const index = Math.min(Math.max(position, 0), others.length);
      others.splice(index, 0, item);
      if (source !== section && item.source_type !== "lead") {
        Object.assign(item, section === RECURRING ? AWAITING_SCHEDULE : NO_RECURRENCE);
      }
      item.section = section;
      renumber([...others, ...target.hidden.filter((entry) => entry.id !== item.id)]);
      if (source !== section) {
        const left = sectionItems(context, source, inWorkspace);
        renumber([...left.shown, ...left.hidden]);
      }
      recordHistory(context, { eventType: "update", objectType: "command_center_item", record: item });
      return { id: item.id, section: item.section, position: item.position };
    },
  },
];
