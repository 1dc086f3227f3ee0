// Command-center items besides those the leads keep for their follow-ups:
// a few focus, waiting and brain-dump entries of the demo customer's
// businesses and the owner's personal workspace, some completed, some with
// other source types. The lead items are written by the leads seed and routes.
export const COMMAND_CENTER_ITEMS = "command-center-items";

/** An item with the service's defaults for the fields not given. */
export function commandCenterItem(fields) {
  return {
    business_id: null,
    owner_user_id: null,
    section: "inbox",
    title: "",
    description: null,
    procedure_group: null,
    recurrence_type: null,
    recurrence_schedule: null,
    recurrence_anchor_on: null,
    recurrence_summary: null,
    recurrence_needs_repair: false,
    due_on: null,
    last_completed_on: null,
    is_completed: false,
    position: 0,
    source_type: null,
    source_id: null,
    ...fields,
  };
}

const ENTRIES = [
  { business_id: 2, section: "today", title: "Order ridge caps for Martinez roof", due: 0 },
  { business_id: 2, section: "waiting", title: "Permit answer from the county", due: 3, source_type: "project" },
  { business_id: 3, section: "today", title: "Call the tile supplier", due: -1, is_completed: true },
  { business_id: 3, section: "inbox", title: "Idea: before-and-after photo wall" },
  { business_id: null, section: "today", title: "Renew truck registration", due: 5, personal: true },
  { business_id: 2, section: "triggers", title: "When rain is forecast, tarp open roofs", source_type: "weather" },
];

export default {
  name: COMMAND_CENTER_ITEMS,
  seed(store, context) {
    const owner = store.usersOf(1).find((user) => user.is_owner);
    ENTRIES.forEach(({ due, personal, ...fields }, index) =>
      store.table(COMMAND_CENTER_ITEMS).insert(
        commandCenterItem({
          customer_id: 1,
          owner_user_id: personal ? owner.id : null,
          due_on: due === undefined ? null : context.date(due),
          position: index,
          ...fields,
        }),
      ),
    );
  },
};
