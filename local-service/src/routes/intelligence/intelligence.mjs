// The intelligence area: the computed facts of the customer's business and a
// search across its projects, equipment, subcontractors, templates and history.
import { scoped } from "../../access.mjs";
import { historyOf } from "../../history.mjs";
import { BUSINESSES } from "../../store/seed/businesses.mjs";
import { EQUIPMENT } from "../../store/seed/equipment.mjs";
import { PROJECT_TEMPLATES, PROJECTS, SUBCONTRACTORS } from "../../store/seed/projects.mjs";
import { foldText } from "../../shared/foldText.mjs";
import { intelligenceSummary } from "./intelligenceSummary.mjs";

const AREA = { role: "employee", area: "intelligence", refusal: "Your Owner has not granted access to intelligence." };
const PER_LIST = 10;

const matches = (needle, ...texts) => texts.some((text) => typeof text === "string" && foldText(text).includes(needle));

/** The five result lists for a folded, trimmed search text (all empty for a blank one). */
export function searchIntelligence(store, customer, text) {
  const found = { projects: [], equipment: [], subcontractors: [], templates: [], timeline: [] };
  const needle = foldText(text).trim();
  if (!needle) return found;
  const live = new Set(
    scoped(store.table(BUSINESSES), customer)
      .filter((business) => !business.deleted_at)
      .map((business) => business.id),
  );
  const records = (table) => scoped(store.table(table), customer).filter((record) => live.has(record.business_id));
  const first = (list) => list.slice(0, PER_LIST);

  found.projects = first(
    records(PROJECTS).filter((project) => !project.archived_at && matches(needle, project.name, project.job_site_address)),
  ).map((project) => ({
    type: "project",
    id: project.id,
    title: project.name,
    ...(project.job_site_address ? { subtitle: project.job_site_address } : {}),
    url: "/app/projects",
  }));
  found.equipment = first(
    records(EQUIPMENT).filter((record) => !record.archived_at && matches(needle, record.name, record.make, record.model)),
  ).map((record) => ({
    type: "equipment",
    id: record.id,
    title: record.name,
    ...([record.make, record.model].filter(Boolean).length
      ? { subtitle: [record.make, record.model].filter(Boolean).join(" ") }
      : {}),
    url: "/app/equipment",
  }));
  found.subcontractors = first(
    records(SUBCONTRACTORS).filter(
      (record) => !record.is_archived && matches(needle, record.company_name, record.trade, record.primary_contact),
    ),
  ).map((record) => ({
    type: "subcontractor",
    id: record.id,
    title: record.company_name,
    ...(record.trade ? { subtitle: record.trade } : {}),
    url: "/app/subcontractors",
  }));
  found.templates = first(
    records(PROJECT_TEMPLATES).filter((record) => !record.is_archived && matches(needle, record.name, record.description)),
  ).map((record) => ({
    type: "template",
    id: record.id,
    title: record.name,
    ...(record.description ? { subtitle: record.description } : {}),
    url: "/app/project-templates",
  }));
  found.timeline = first(
    historyOf(store, customer.id).filter((event) => matches(needle, event.summary, event.object_title, event.note)),
  ).map((event) => ({
    type: "timeline_event",
    id: event.id,
    title: event.summary,
    subtitle: event.object_title,
    url: "/app/timeline",
  }));
  return found;
}

export const routes = [
  { method: "GET", path: "/intelligence", ...AREA, handler: ({ store, customer }) => intelligenceSummary(store, customer) },
  {
    method: "GET",
    path: "/intelligence/search",
    ...AREA,
    // URLSearchParams reads the form encoding: "+" is a blank.
    handler: ({ store, customer, query }) => searchIntelligence(store, customer, query.get("q") ?? ""),
  },
];
