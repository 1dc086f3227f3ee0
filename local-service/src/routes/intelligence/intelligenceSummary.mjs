// The facts the intelligence page shows, computed on every read from the
// customer's records in its live businesses: projects and their open task
// hours, equipment registration dates, subcontractor insurance, estimates,
// risks and the recent history. Seven sections, always in this order.
import { scoped } from "../../access.mjs";
import { historyOf, publicTimelineEvent } from "../../history.mjs";
import { DAY_MS, addDays, utcDate } from "../../shared/dates.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { EQUIPMENT, EQUIPMENT_UPCOMING } from "../../store/seed/equipment.mjs";
import { ESTIMATES } from "../../store/seed/finance.mjs";
import { PROJECT_ITEMS, PROJECTS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import { MAX_TASK_HOURS } from "../../validation.mjs";

/** The sections of a summary, in the order the page shows them. */
export const SECTION_KEYS = [
  "business_health",
  "project_intelligence",
  "equipment_intelligence",
  "subcontractor_intelligence",
  "estimate_intelligence",
  "upcoming_risks",
  "timeline_highlights",
];

const SOON_DAYS = 30;
const ITEMS_PER_SECTION = 6;
const ACTIVE_PROJECT_STATUSES = new Set(["planning", "in_progress", "on_hold"]);
const EQUIPMENT_TROUBLE = {
  needs_attention: "Needs attention",
  out_of_service: "Out of service",
  being_repaired: "Being repaired",
};
const STATUS_LABELS = { planning: "Planning", in_progress: "In progress", on_hold: "On hold", completed: "Completed" };

const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;
const hoursText = (hours) => `${Math.round(hours * 10) / 10} h`;
/** A task's stored estimate as a number; a value the service would refuse today counts as none, so no sum runs away. */
const estimateOf = (item) => {
  const hours = Number(item.estimated_hours);
  return Number.isFinite(hours) && hours > 0 && hours <= MAX_TASK_HOURS ? hours : 0;
};
/** A business date as the instant of its noon (UTC), so it reads as that day in every zone of the Americas and Europe. */
const noonOf = (date) => `${date}T12:00:00.000Z`;
const money = (cents) => `$${(cents / 100).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;

/** The customer's records that belong to one of its live businesses. */
function liveRecords(store, customer, table, businessNames) {
  return scoped(store.table(table), customer).filter((record) => businessNames.has(record.business_id));
}

/**
 * One section of the summary; `emptyMessage` is what the page shows when it has no items.
 * @param {string} key
 * @param {string} title
 * @param {string} summary
 * @param {{ metrics?: object[], items?: object[], emptyMessage?: string }} [content]
 */
function section(key, title, summary, { metrics = [], items = [], emptyMessage } = {}) {
  return { key, title, summary, metrics, items, ...(emptyMessage ? { empty_message: emptyMessage } : {}) };
}

/** Open (unfinished) task hours per project. */
function openTaskHours(store, customer) {
  const hours = new Map();
  const done = new Map();
  const all = new Map();
  for (const item of scoped(store.table(PROJECT_ITEMS), customer)) {
    if (item.category !== "project_tasks") continue;
    all.set(item.project_id, (all.get(item.project_id) ?? 0) + 1);
    if (item.is_completed) done.set(item.project_id, (done.get(item.project_id) ?? 0) + 1);
    else hours.set(item.project_id, (hours.get(item.project_id) ?? 0) + estimateOf(item));
  }
  return { hours, done, all };
}

/** The earliest insurance or licence date of a subcontractor that has passed or comes within the window. */
function complianceGap(subcontractor, today, soon) {
  const dates = [
    ["General liability", subcontractor.general_liability_expires, subcontractor.general_liability_waived],
    ["Workers' compensation", subcontractor.workers_compensation_expires, subcontractor.workers_compensation_waived],
    ["License", subcontractor.license_expiration, subcontractor.license_waived],
  ]
    .filter(([, date, waived]) => date && !waived && date <= soon)
    .sort((a, b) => (a[1] < b[1] ? -1 : 1));
  if (dates.length === 0) return null;
  const [label, date] = dates[0];
  return { label, date, expired: date < today };
}

export function intelligenceSummary(store, customer) {
  const now = store.now();
  const today = utcDate(now);
  const soon = addDays(today, SOON_DAYS);
  const businesses = scoped(store.table(BUSINESSES), customer).filter((business) => !business.deleted_at);
  const businessNames = new Map(businesses.map((business) => [business.id, business.name]));
  const nameOf = (record) => businessNames.get(record.business_id);

  const projects = liveRecords(store, customer, PROJECTS, businessNames).filter((project) => !project.archived_at);
  const active = projects.filter((project) => ACTIVE_PROJECT_STATUSES.has(project.status));
  const tasks = openTaskHours(store, customer);
  const openHours = active.reduce((sum, project) => sum + (tasks.hours.get(project.id) ?? 0), 0);
  const overdue = active.filter((project) => project.estimated_finish && project.estimated_finish < today);

  const equipment = liveRecords(store, customer, EQUIPMENT, businessNames).filter(
    (record) => !record.archived_at && !record.is_archived,
  );
  const registrationDue = equipment
    .filter((record) => record.registration_due_date && record.registration_due_date <= soon)
    .sort((a, b) => (a.registration_due_date < b.registration_due_date ? -1 : 1));
  const equipmentById = new Map(equipment.map((record) => [record.id, record]));
  // Open planned maintenance that falls due by date within the window or by the meter reading already.
  const maintenanceDue = store
    .table(EQUIPMENT_UPCOMING)
    .where((entry) => !entry.completed && equipmentById.has(entry.equipment_id))
    .filter((entry) => {
      const reading = Number(equipmentById.get(entry.equipment_id).current_hours_miles);
      const dueReading =
        entry.due_at_hours_miles === null || entry.due_at_hours_miles === undefined ? NaN : Number(entry.due_at_hours_miles);
      return (
        (entry.due_date && entry.due_date <= soon) ||
        (Number.isFinite(dueReading) && Number.isFinite(reading) && reading >= dueReading)
      );
    });
  const troubled = equipment.filter((record) => Object.hasOwn(EQUIPMENT_TROUBLE, record.base_status ?? record.status));

  const subcontractors = liveRecords(store, customer, SUBCONTRACTORS, businessNames).filter((record) => !record.is_archived);
  const activeSubs = subcontractors.filter((record) => record.status === "active");
  const gaps = activeSubs
    .map((record) => ({ record, gap: complianceGap(record, today, soon) }))
    .filter(({ gap }) => gap)
    .sort((a, b) => (a.gap.date < b.gap.date ? -1 : 1));

  const expired = gaps.filter(({ gap }) => gap.expired);

  const estimates = liveRecords(store, customer, ESTIMATES, businessNames).filter((record) => record.kind === "estimate");
  const drafts = estimates.filter((record) => record.status === "draft");
  const approved = estimates.filter((record) => record.status === "approved");
  const approvedCents = approved.reduce((sum, record) => sum + (record.snapshot?.totals?.total_cents ?? 0), 0);
  const estimatedProjects = new Set(estimates.map((record) => record.snapshot?.project_id).filter((id) => id != null));
  const withoutEstimate = active.filter((project) => !estimatedProjects.has(project.id));

  const history = historyOf(store, customer.id);
  const weekAgo = new Date(now.getTime() - 7 * DAY_MS).toISOString();
  const lastWeek = history.filter((event) => event.occurred_at >= weekAgo);

  const projectItem = (project) => {
    const hours = tasks.hours.get(project.id) ?? 0;
    const late = project.estimated_finish && project.estimated_finish < today;
    return {
      id: `project-${project.id}`,
      title: project.name,
      subtitle: STATUS_LABELS[project.status] ?? project.status,
      value: `${hoursText(hours)} open`,
      business_name: nameOf(project),
      ...(project.estimated_finish ? { date: noonOf(project.estimated_finish) } : {}),
      helper: `${tasks.done.get(project.id) ?? 0} of ${tasks.all.get(project.id) ?? 0} tasks done`,
      tone: late ? "danger" : project.status === "on_hold" ? "warning" : "good",
      url: "/app/projects",
    };
  };
  const subcontractorItem = ({ record, gap }) => ({
    id: `subcontractor-${record.id}`,
    title: record.company_name,
    subtitle: `${gap.label} ${gap.expired ? "expired" : "expires soon"}`,
    business_name: nameOf(record),
    date: noonOf(gap.date),
    tone: gap.expired ? "danger" : "warning",
    url: "/app/subcontractors",
  });

  const byOpenHours = [...active].sort((a, b) => (tasks.hours.get(b.id) ?? 0) - (tasks.hours.get(a.id) ?? 0) || a.id - b.id);
  const onHold = active.filter((project) => project.status === "on_hold").length;

  return {
    business_health: section(
      "business_health",
      "Business Health",
      `${plural(active.length, "active project", "active projects")} across ${plural(businesses.length, "workspace", "workspaces")}.`,
      {
        metrics: [
          {
            label: "Active Projects",
            value: String(active.length),
            tone: active.length > 0 ? "good" : undefined,
            url: "/app/projects",
          },
          // The dashboard's "Estimated Labor Remaining" tile reads this metric by its label.
          {
            label: "Estimated Labor Remaining",
            value: hoursText(openHours),
            helper: "Estimated hours of unfinished tasks in active projects",
          },
          {
            label: "Past Due Projects",
            value: String(overdue.length),
            tone: overdue.length > 0 ? "danger" : "good",
            url: "/app/projects",
          },
          { label: "Active Subcontractors", value: String(activeSubs.length), url: "/app/subcontractors" },
        ],
      },
    ),
    project_intelligence: section(
      "project_intelligence",
      "Project Intelligence",
      `${plural(active.length, "project", "projects")} in progress or planned, ${hoursText(openHours)} of open task work.`,
      {
        metrics: [
          { label: "Planning", value: String(active.filter((project) => project.status === "planning").length) },
          {
            label: "In Progress",
            value: String(active.filter((project) => project.status === "in_progress").length),
            tone: "good",
          },
          { label: "On Hold", value: String(onHold), tone: onHold > 0 ? "warning" : undefined },
          { label: "Completed", value: String(projects.filter((project) => project.status === "completed").length) },
        ],
        items: byOpenHours.slice(0, ITEMS_PER_SECTION).map(projectItem),
        emptyMessage: "No active projects yet.",
      },
    ),
    equipment_intelligence: section(
      "equipment_intelligence",
      "Equipment Intelligence",
      `${plural(equipment.length, "piece", "pieces")} of active equipment, ${troubled.length} needing work, ${maintenanceDue.length} maintenance ${maintenanceDue.length === 1 ? "item" : "items"} due.`,
      {
        metrics:
          equipment.length === 0
            ? []
            : [
                { label: "Active Equipment", value: String(equipment.length), url: "/app/equipment" },
                {
                  label: "Needs Work",
                  value: String(troubled.length),
                  tone: troubled.length > 0 ? "warning" : "good",
                  url: "/app/equipment",
                },
                {
                  label: "Maintenance Due",
                  value: String(maintenanceDue.length),
                  tone: maintenanceDue.length > 0 ? "danger" : "good",
                  url: "/app/equipment",
                },
                {
                  label: "Registration Due",
                  value: String(registrationDue.length),
                  tone: registrationDue.length > 0 ? "warning" : "good",
                  url: "/app/equipment",
                },
              ],
        items: [
          ...maintenanceDue.map((entry) => {
            const record = equipmentById.get(entry.equipment_id);
            return {
              id: `maintenance-${entry.id}`,
              title: record.name,
              subtitle: entry.service_item,
              business_name: nameOf(record),
              ...(entry.due_date ? { date: noonOf(entry.due_date) } : {}),
              helper: "Maintenance due",
              tone: "danger",
              url: "/app/equipment",
            };
          }),
          ...troubled.map((record) => ({
            id: `equipment-${record.id}`,
            title: record.name,
            subtitle: EQUIPMENT_TROUBLE[record.base_status ?? record.status],
            value: [record.make, record.model].filter(Boolean).join(" ") || undefined,
            business_name: nameOf(record),
            tone: record.status === "needs_attention" ? "warning" : "danger",
            url: "/app/equipment",
          })),
          ...registrationDue.map((record) => ({
            id: `registration-${record.id}`,
            title: record.name,
            subtitle: "Insurance / Registration Due",
            business_name: nameOf(record),
            date: noonOf(record.registration_due_date),
            tone: record.registration_due_date < today ? "danger" : "warning",
            url: "/app/equipment",
          })),
        ].slice(0, ITEMS_PER_SECTION),
        emptyMessage: "No equipment recorded yet.",
      },
    ),
    subcontractor_intelligence: section(
      "subcontractor_intelligence",
      "Subcontractor Intelligence",
      `${plural(activeSubs.length, "active subcontractor", "active subcontractors")}, ${gaps.length} with insurance or licence dates to renew.`,
      {
        metrics: [
          { label: "Active", value: String(activeSubs.length), url: "/app/subcontractors" },
          { label: "Preferred", value: String(activeSubs.filter((record) => record.preferred).length), tone: "good" },
          {
            label: "Compliance Gaps",
            value: String(gaps.length),
            tone: gaps.length > 0 ? "warning" : "good",
            url: "/app/subcontractors",
          },
        ],
        items: gaps.slice(0, ITEMS_PER_SECTION).map(subcontractorItem),
      },
    ),
    estimate_intelligence: section(
      "estimate_intelligence",
      "Estimate Intelligence",
      `${plural(approved.length, "approved estimate", "approved estimates")} worth ${money(approvedCents)}; ${drafts.length} in draft.`,
      {
        metrics: [
          {
            label: "Draft Estimates",
            value: String(drafts.length),
            tone: drafts.length > 0 ? "warning" : undefined,
            url: "/app/finance",
          },
          { label: "Approved Estimates", value: String(approved.length), tone: "good", url: "/app/finance" },
          { label: "Approved Value", value: money(approvedCents) },
        ],
        items: [...drafts]
          .sort((a, b) => (a.updated_at < b.updated_at ? 1 : -1))
          .slice(0, ITEMS_PER_SECTION)
          .map((record) => ({
            id: `estimate-${record.id}`,
            title: record.snapshot?.title || `Estimate #${record.id}`,
            subtitle: record.snapshot?.customer || undefined,
            value: money(record.snapshot?.totals?.total_cents ?? 0),
            business_name: nameOf(record),
            date: record.updated_at,
            helper: "Draft",
            tone: "warning",
            url: "/app/finance",
          })),
        emptyMessage: "No estimates yet.",
      },
    ),
    upcoming_risks: section(
      "upcoming_risks",
      "Upcoming Risks",
      `${plural(overdue.length + withoutEstimate.length + expired.length, "risk", "risks")} to look at.`,
      {
        metrics: [
          {
            label: "Past Due Projects",
            value: String(overdue.length),
            tone: overdue.length > 0 ? "danger" : "good",
            url: "/app/projects",
          },
          {
            label: "Projects Without Estimates",
            value: String(withoutEstimate.length),
            tone: withoutEstimate.length > 0 ? "warning" : "good",
            url: "/app/finance",
          },
          {
            label: "Expired Insurance",
            value: String(expired.length),
            tone: expired.length > 0 ? "danger" : "good",
            url: "/app/subcontractors",
          },
        ],
        items: [
          ...overdue.map((project) => ({
            ...projectItem(project),
            id: `late-${project.id}`,
            subtitle: "Past its estimated finish",
            tone: "danger",
          })),
          ...expired.map((entry) => ({ ...subcontractorItem(entry), id: `expired-${entry.record.id}` })),
          ...withoutEstimate.map((project) => ({
            ...projectItem(project),
            id: `no-estimate-${project.id}`,
            subtitle: "No estimate",
            tone: "warning",
          })),
        ].slice(0, ITEMS_PER_SECTION * 2),
        emptyMessage: "No risks found.",
      },
    ),
    timeline_highlights: section(
      "timeline_highlights",
      "Timeline Highlights",
      `${plural(lastWeek.length, "event", "events")} recorded in the last 7 days.`,
      {
        metrics: [{ label: "Events This Week", value: String(lastWeek.length), url: "/app/timeline" }],
        items: history.slice(0, ITEMS_PER_SECTION).map((stored) => {
          const event = publicTimelineEvent(stored);
          const businessId = event.event_metadata?.business_id;
          return {
            id: `event-${event.id}`,
            title: event.summary,
            subtitle: event.object_title,
            business_name: businessNames.get(businessId),
            date: event.occurred_at,
            url: "/app/timeline",
          };
        }),
        emptyMessage: "No history recorded yet.",
      },
    ),
  };
}
