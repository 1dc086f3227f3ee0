// Command-center items besides those the leads keep for their follow-ups. The
// demo customer's two businesses and the owner's personal workspace hold items
// in every section, some completed, some with other source types; operating
// procedures cover every group, the older group values (friday,
// first_of_month, general) and a legacy Custom one that needs repair. Summit
// Roofing has a "Daily Close" procedure, Canyon Remodeling none. The service
// computes every procedure's due date and summary from its schedule.
// Summit Roofing also has a series whose next task is not yet due, and Canyon
// Remodeling's Brain Dump holds several dozen items. `growItems` adds plain
// items for benchmarks.
import { procedureDates } from "../../shared/procedureRecurrence.mjs";
import { addDays, dateInZone, resolveZone } from "../../shared/dates.mjs";
import { BUSINESSES } from "./businesses.mjs";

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
    series_id: null,
    ...fields,
  };
}

const days = (interval = 1) => ({
  interval,
  unit: "day",
  weekdays: [],
  day_mode: "day_of_month",
  month_day: null,
  month: null,
  missing_day_policy: "last_day",
});
const weeks = (weekdays, interval = 1) => ({ ...days(interval), unit: "week", weekdays });
const months = (monthDay, interval = 1, more = {}) => ({ ...days(interval), unit: "month", month_day: monthDay, ...more });
const years = (month, monthDay) => ({ ...days(), unit: "year", month, month_day: monthDay });

// Keyed by workspace: a business id, or "personal" for the owner's own.
const ENTRIES = {
  2: [
    { section: "today", title: "Order ridge caps for Martinez roof", due: 0 },
    {
      section: "today",
      title: "Walk the Alvarez job with the crew",
      description: "Bring the moisture meter.\nCheck the valley flashing.",
    },
    { section: "waiting", title: "Permit answer from the county", due: 3, source_type: "project" },
    { section: "waiting", title: "Signed change order from the Parkers", is_completed: true },
    { section: "triggers", title: "When rain is forecast, tarp open roofs", source_type: "weather" },
    { section: "inbox", title: "Try a drone for roof measurements" },
    { section: "inbox", title: "Ask about bulk pricing on underlayment" },
    {
      section: "recurring",
      title: "Daily Close",
      description: "Log hours, photos and tomorrow's crew plan.",
      type: "daily",
      schedule: days(),
      anchor: -30,
    },
    { section: "recurring", title: "Check truck fluids", type: "weekly", schedule: weeks([0]), anchor: -60, completedDaysAgo: 2 },
    { section: "recurring", title: "Friday site cleanup", group: "friday", type: null, schedule: weeks([4]), anchor: -60 },
    { section: "recurring", title: "Review payroll", type: "biweekly", schedule: weeks([2], 2), anchor: -21 },
    { section: "recurring", title: "Send monthly invoices", type: "monthly", schedule: months(1), anchor: -90 },
    {
      section: "recurring",
      title: "Pay supplier statements",
      group: "first_of_month",
      type: "monthly",
      schedule: months(1),
      anchor: -90,
    },
    { section: "recurring", title: "Quarterly tax estimate", type: "quarterly", schedule: months(15, 3), anchor: -100 },
    { section: "recurring", title: "Renew contractor license", type: "yearly", schedule: years(3, 31), anchor: -300 },
    { section: "recurring", title: "Inspect ladders and harnesses", type: "custom", schedule: days(10), anchor: -15 },
    {
      section: "recurring",
      title: "Old safety checklist",
      group: "general",
      type: "custom",
      schedule: null,
      anchor: -400,
      due: -40,
    },
    // Its next task is hidden until due: the series manager lists it, the item list does not.
    {
      section: "recurring",
      title: "Service the air compressor",
      type: "custom",
      schedule: days(30),
      anchor: 20,
      hidden_until_due: true,
      completedDaysAgo: 10,
    },
    {
      section: "recurring",
      title: "Spring gutter checks",
      type: "custom",
      schedule: months(31, 1, { missing_day_policy: "skip" }),
      anchor: -10,
      is_completed: true,
      completedDaysAgo: 1,
    },
  ],
  3: [
    { section: "today", title: "Call the tile supplier", due: -1, is_completed: true },
    { section: "today", title: "Finish the Lopez bathroom punch list" },
    { section: "waiting", title: "Cabinet delivery date from the shop" },
    { section: "triggers", title: "When a job closes, ask for a review" },
    { section: "inbox", title: "Idea: before-and-after photo wall" },
    // A long list to order by dragging.
    ...Array.from({ length: 36 }, (_, index) => ({ section: "inbox", title: `Showroom idea ${index + 1}` })),
    { section: "recurring", title: "Order materials for next week", type: "weekly", schedule: weeks([3]), anchor: -30 },
    {
      section: "recurring",
      title: "Yard and dumpster cleanup",
      group: "general",
      type: "custom",
      schedule: weeks([0, 4], 2),
      anchor: -30,
    },
  ],
  personal: [
    { section: "today", title: "Renew truck registration", due: 5 },
    { section: "today", title: "Book the dentist", is_completed: true },
    { section: "waiting", title: "Refund from the insurance company" },
    { section: "triggers", title: "When the season ends, service the snowblower" },
    { section: "inbox", title: "Look into a second truck" },
    { section: "inbox", title: "Read the new building code summary" },
    { section: "recurring", title: "Plan the week", type: "weekly", schedule: weeks([6]), anchor: -14 },
    {
      section: "recurring",
      title: "Back up phone photos",
      type: "monthly",
      schedule: months(null, 1, { day_mode: "last_day" }),
      anchor: -40,
    },
  ],
};

function seedWorkspace(store, context, { owner, businessId, entries }) {
  const zone = store.table(BUSINESSES).get(businessId ?? owner.primary_business_id)?.timezone;
  const today = dateInZone(context.now, resolveZone(zone));
  const dayFromToday = (offset) => addDays(today, offset);
  const positions = {};
  for (const { due, anchor, type, group, schedule, completedDaysAgo, ...fields } of entries) {
    const position = (positions[fields.section] = (positions[fields.section] ?? -1) + 1);
    let recurrence = {};
    if (fields.section === "recurring") {
      const procedure = {
        procedure_group: group ?? type,
        recurrence_type: type,
        recurrence_schedule: schedule,
        recurrence_anchor_on: dayFromToday(anchor),
      };
      recurrence = { ...procedure, ...procedureDates(procedure, today, due === undefined ? undefined : dayFromToday(due)) };
      if (completedDaysAgo !== undefined) recurrence.last_completed_on = dayFromToday(-completedDaysAgo);
    } else if (due !== undefined) {
      recurrence = { due_on: dayFromToday(due) };
    }
    const item = store.table(COMMAND_CENTER_ITEMS).insert(
      commandCenterItem({
        customer_id: owner.customer_id,
        business_id: businessId,
        owner_user_id: businessId === null ? owner.id : null,
        position,
        ...fields,
        ...recurrence,
      }),
    );
    item.series_id = item.id;
  }
}

export default {
  name: COMMAND_CENTER_ITEMS,
  seed(store, context) {
    const owner = store.usersOf(1).find((user) => user.is_owner);
    for (const [workspace, entries] of Object.entries(ENTRIES)) {
      seedWorkspace(store, context, { owner, businessId: workspace === "personal" ? null : Number(workspace), entries });
    }
  },
};

/** `count` plain items spread over the customer's live businesses and its owner's personal workspace. */
export function growItems(store, customerId, count) {
  const owner = store.usersOf(customerId).find((user) => user.is_owner);
  const businesses = store
    .table(BUSINESSES)
    .where((business) => business.customer_id === customerId && !business.is_personal && !business.deleted_at);
  const workspaces = [...businesses.map((business) => business.id), null];
  const sections = ["today", "waiting", "triggers", "inbox"];
  for (let index = 0; index < count; index += 1) {
    const businessId = workspaces[index % workspaces.length];
    const item = store.table(COMMAND_CENTER_ITEMS).insert(
      commandCenterItem({
        customer_id: customerId,
        business_id: businessId,
        owner_user_id: businessId === null ? owner.id : null,
        section: sections[Math.floor(index / workspaces.length) % sections.length],
        title: `Benchmark item ${index + 1}`,
        description: index % 3 === 0 ? "Generated for the benchmark" : null,
        position: 1000 + index,
        is_completed: index % 7 === 0,
      }),
    );
    item.series_id = item.id;
  }
}
