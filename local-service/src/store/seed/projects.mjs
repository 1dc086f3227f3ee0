// Seeded projects of every business of every customer: service and contract
// projects (some completed, one archived) with tasks, materials, equipment and
// timeline items, legacy items without a project, custom and hidden sections,
// templates (with a system starter and an archived one) and subcontractors
// (an archived one among them). Dates are counted from the service clock.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { MICROSOFT_DESTINATIONS, insertProviderEvent } from "./calendarProviders.mjs";
import {
  PROJECT_ITEMS,
  PROJECT_SECTIONS,
  PROJECT_SUBCONTRACTORS,
  PROJECT_TEMPLATES,
  PROJECTS,
  SUBCONTRACTORS,
  TEMPLATE_TASK_IDS,
} from "./projectTables.mjs";

// The table names stay importable from here, where the routes look for them.
export * from "./projectTables.mjs";

const SERVICE_NAMES = [
  "Maple Street Kitchen",
  "Hillside Deck Rebuild",
  "Oak Ave Bathroom",
  "Ridge Basement Finish",
  "Cedar Lane Roof Repair",
  "Pine Court Addition",
  "Willow Garage Conversion",
];
const CONTRACT_NAMES = [
  "County Library Reroof",
  "School District Gym Floor",
  "Harbor Office Fit-Out",
  "Mesa Clinic Expansion",
  "Transit Depot Canopy",
];
const TASK_TITLES = [
  "Demolition",
  "Frame walls",
  "Rough plumbing",
  "Rough electrical",
  "Hang drywall",
  "Tape and mud",
  "Prime and paint",
  "Install cabinets",
  "Set countertops",
  "Tile backsplash",
  "Install flooring",
  "Final inspection",
  "Punch list walk",
  "Tear off shingles",
  "Install underlayment",
  "Flash chimney",
];
const MATERIALS = [
  "2x4 studs",
  "Drywall sheets",
  "Joint compound",
  "Deck screws",
  "Roofing nails",
  "Primer, 5 gal",
  "Tile adhesive",
];
const EQUIPMENT = ["Scissor lift", "Dumpster, 20 yd", "Tile saw", "Air compressor", "Scaffolding set"];
const MILESTONES = [
  "Submittals due",
  "Owner walkthrough",
  "Permit inspection",
  "Substantial completion",
  "Progress billing",
  "Safety meeting",
];
const STATUSES = ["planning", "in_progress", "in_progress", "on_hold"];

/** A small deterministic generator, so every reset seeds the same data. */
function sequence(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

export function projectRecord(fields) {
  return {
    status: "planning",
    start_date: null,
    estimated_finish: null,
    archived_at: null,
    description: null,
    notes: null,
    job_site_address: null,
    calendar_sync_state: null,
    calendar_synced_at: null,
    project_type: "service",
    // Kept by the service, never answered: why a deletion is refused, and the
    // records a deletion keeps without the project link.
    deletion_blocked_reason: null,
    linked_records: {},
    ...fields,
  };
}

export function itemRecord(fields) {
  return {
    notes: null,
    estimated_hours: null,
    actual_hours: null,
    is_completed: false,
    task_status: null,
    predecessor_id: null,
    manual_start: null,
    manual_finish: null,
    scheduled_start: null,
    scheduled_finish: null,
    scheduled_workday_allocations: null,
    is_manually_constrained: false,
    item_date: null,
    item_time: null,
    position: 0,
    apple_event_id: null,
    apple_calendar_id: null,
    calendar_synced_at: null,
    calendar_sync_error: null,
    calendar_sync_hash: null,
    ...fields,
  };
}

function subcontractorRecord(fields) {
  return {
    trade: "other",
    primary_contact: null,
    phone: null,
    email: null,
    address: null,
    status: "active",
    preferred: false,
    license_number: null,
    license_expiration: null,
    general_liability_expires: null,
    workers_compensation_expires: null,
    w9_received: false,
    general_liability_waived: false,
    workers_compensation_waived: false,
    license_waived: false,
    w9_waived: false,
    notes: null,
    is_archived: false,
    archived_at: null,
    ...fields,
  };
}

/** Hours as the service sometimes sends them: decimal text instead of a number. */
function hoursValue(hours, asText) {
  return asText ? hours.toFixed(2) : hours;
}

/**
 * Seeds one customer's businesses. `context` places dates; `projectsPerBusiness`
 * and `itemsPerProject` size the data for measurements, where `extras` false
 * leaves out the custom sections, legacy items, templates and subcontractors.
 */
const PROVIDER_ID_PREFIX = "velmora-calendar:v1:";
const encodedId = (fields) => PROVIDER_ID_PREFIX + encodeURIComponent(JSON.stringify(fields));

/**
 * Links a project to events in its owner's calendar as an earlier client left them: a
 * timeline item's event, a project-start milestone of the old scheme and an event whose
 * clean-up failed, all still to be deleted or rewritten by the next synchronisation.
 * Canyon Remodeling keeps its calendar in the owner's Microsoft account (its destination
 * too), every other business in the owner's Google calendar.
 */
function seedCalendarLinks(store, context, project, owner, business) {
  const microsoft = MICROSOFT_DESTINATIONS[business.id];
  const provider = microsoft ? "microsoft" : "google";
  const calendarId = microsoft ? microsoft.id : "primary";
  const event = (title, date) =>
    insertProviderEvent(store, {
      customer_id: project.customer_id,
      user_id: owner.id,
      provider,
      calendar_id: calendarId,
      title: `${project.name}: ${title}`,
      all_day: true,
      start_date: date,
      end_date: date,
      timezone: business.timezone || "America/Denver",
    });
  const link = (providerEvent) => encodedId({ provider, id: providerEvent.external_id, calendarId });
  const calendar = encodedId({ provider, id: calendarId });
  if (microsoft) Object.assign(business, { apple_calendar_id: calendar, apple_calendar_name: microsoft.title });
  const start = link(event("Project Start", context.date(-20)));
  const leftOver = link(event("Old walkthrough", context.date(-10)));
  project.calendar_sync_state = JSON.stringify({
    start_date: { externalEventId: start, calendarId: calendar, error: null, title: "" },
    [`deleted_item:calendar_cleanup:${encodeURIComponent(leftOver)}`]: {
      date: "",
      externalEventId: leftOver,
      calendarId: calendar,
      error: `${microsoft ? "Microsoft" : "Google"} Calendar did not answer.`,
      title: "Old walkthrough",
    },
  });
  const timeline = store
    .table(PROJECT_ITEMS)
    .where((item) => item.project_id === project.id && item.category === "timeline" && item.item_date)[0];
  if (timeline) {
    Object.assign(timeline, {
      apple_event_id: link(event(timeline.title, timeline.item_date)),
      apple_calendar_id: calendar,
      calendar_synced_at: context.at(-12),
    });
  }
}

export function seedCustomerProjects(
  store,
  context,
  customerId,
  businesses,
  { projectsPerBusiness = 12, itemsPerProject = null, extras = true, seed = 20261213 } = {},
) {
  const random = sequence(seed + customerId);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const insert = (table, fields) => store.table(table).insert({ customer_id: customerId, ...fields });
  const addItem = (project, fields) =>
    insert(
      PROJECT_ITEMS,
      itemRecord({
        business_id: project.business_id,
        project_id: project.id,
        project_name: project.name,
        updated_at: context.at(-1),
        ...fields,
      }),
    );

  for (const business of businesses) {
    const count = business.is_personal ? Math.min(2, projectsPerBusiness) : projectsPerBusiness;
    const made = [];
    for (let index = 0; index < count; index += 1) {
      const contract = index % 3 === 2;
      const names = contract ? CONTRACT_NAMES : SERVICE_NAMES;
      const ordinal = (contract ? Math.floor(index / 3) : index - Math.floor((index + 1) / 3)) + business.id;
      const round = Math.floor(ordinal / names.length);
      const baseName = names[ordinal % names.length];
      const status = index === 3 || index === 8 ? "completed" : pick(STATUSES);
      const startOffset = Math.floor(random() * 60) - 30;
      const project = insert(
        PROJECTS,
        projectRecord({
          business_id: business.id,
          name: round > 0 ? `${baseName} ${round + 1}` : baseName,
          project_type: contract ? "contract" : "service",
          status,
          start_date: index % 4 === 1 ? null : context.date(startOffset),
          estimated_finish: index % 4 === 1 ? null : context.date(startOffset + 20 + Math.floor(random() * 40)),
          archived_at: index === count - 1 && count > 2 ? context.at(-10) : null,
          description: index % 2 === 0 ? "Scope agreed with the owner.\nAccess through the side gate." : null,
          notes: index % 5 === 0 ? "Keep the driveway clear for deliveries." : null,
          job_site_address: `${100 + index * 7} ${pick(["Main St", "Elm Rd", "Canyon Dr", "Summit Ave"])}`,
          linked_records: {
            calendar_events_preserved: index % 3,
            equipment_reservations_preserved: index % 2,
            subcontractor_schedules_preserved: 0,
            subcontractor_payments_preserved: index === 0 ? 2 : 0,
          },
        }),
      );
      made.push(project);
      recordHistory(
        { store, customer: store.customers.get(customerId) },
        { eventType: "create", objectType: "project", record: project, occurredAt: context.at(-45 - index) },
      );

      const itemCount = itemsPerProject ?? 5 + Math.floor(random() * 36);
      for (let position = 1; position <= itemCount; position += 1) {
        const slot = position - 1;
        const kind = contract
          ? slot % 4 === 3
            ? "materials"
            : "timeline"
          : slot % 6 === 4
            ? "materials"
            : slot % 6 === 5
              ? "equipment"
              : "project_tasks";
        if (kind === "project_tasks") {
          const estimate = random() < 0.15 ? null : Math.round((1 + random() * 15) * 4) / 4;
          const completed = status === "completed" || random() < 0.35;
          addItem(project, {
            category: kind,
            title: TASK_TITLES[(slot + index) % TASK_TITLES.length],
            estimated_hours: estimate === null ? null : hoursValue(estimate, slot % 5 === 1),
            actual_hours:
              completed && estimate !== null
                ? hoursValue(Math.round(estimate * (0.7 + random() * 0.7) * 4) / 4, slot % 7 === 2)
                : null,
            is_completed: completed,
            task_status: completed ? "completed" : slot % 3 === 0 ? "in_progress" : null,
            position,
          });
        } else if (kind === "timeline") {
          const offset = Math.floor(random() * 70) - 20;
          addItem(project, {
            category: kind,
            title: MILESTONES[slot % MILESTONES.length],
            item_date: context.date(offset),
            item_time: slot % 2 === 0 ? `${String(7 + (slot % 9)).padStart(2, "0")}:30:00` : null,
            is_completed: status === "completed" || (offset < 0 && random() < 0.6),
            position,
          });
        } else {
          addItem(project, {
            category: kind,
            title: pick(kind === "materials" ? MATERIALS : EQUIPMENT),
            is_completed: random() < 0.3,
            position,
          });
        }
      }
      if (index === 0 && extras) {
        const section = insert(PROJECT_SECTIONS, {
          project_id: project.id,
          project_name: project.name,
          category: "custom_punch_list",
          title: "Punch List",
          is_visible: true,
          position: 0,
        });
        addItem(project, { category: section.category, title: "Touch up trim paint", position: 1 });
        addItem(project, { category: section.category, title: "Replace cracked outlet cover", position: 2 });
        // A long materials list, for scrolling while dragging.
        for (let extra = 0; extra < 30; extra += 1) {
          addItem(project, {
            category: "materials",
            title: `${MATERIALS[extra % MATERIALS.length]} (lot ${extra + 1})`,
            position: itemCount + 1 + extra,
          });
        }
      }
      if (index === 1) {
        insert(PROJECT_SECTIONS, {
          project_id: project.id,
          project_name: project.name,
          category: "equipment",
          title: "Rentals",
          is_visible: false,
          position: 0,
        });
      }
    }
    if (!extras) continue;
    if (business.is_personal) {
      seedTemplates(insert, store, business, context, { starterOnly: true });
      continue;
    }

    const active = made.filter((project) => !project.archived_at);
    if (active.length > 4)
      active[4].deletion_blocked_reason = "This project has invoices with recorded payments. Archive it instead.";
    // A project whose timeline is copied to an external calendar.
    const linked = active.find((project) => project.project_type === "contract");
    const owner = store.usersOf(customerId).find((user) => user.is_owner);
    if (linked && owner) seedCalendarLinks(store, context, linked, owner, business);
    const legacy = { id: null, business_id: business.id, name: "Shop Notes (old)" };
    addItem(legacy, { category: "project_tasks", title: "Sharpen blades", estimated_hours: 1.5, position: 1 });
    addItem(legacy, { category: "materials", title: "Shop rags", position: 2 });

    seedTemplates(insert, store, business, context, { starterOnly: false });
    const subcontractors = SUBCONTRACTOR_COMPANIES.map(([company, trade], index) => {
      const archived = index === SUBCONTRACTOR_COMPANIES.length - 1;
      return insert(
        SUBCONTRACTORS,
        subcontractorRecord({
          business_id: business.id,
          company_name: business.id % 2 === 0 ? company : `${company} of ${business.name.split(" ")[0]}`,
          trade,
          is_archived: archived,
          archived_at: archived ? context.at(-90) : null,
        }),
      );
    });
    const firstService = active.find((project) => project.project_type === "service");
    if (firstService) insert(PROJECT_SUBCONTRACTORS, { project_id: firstService.id, subcontractor_id: subcontractors[0].id });
  }
}

const SUBCONTRACTOR_COMPANIES = [
  ["Bright Spark Electric", "electrical"],
  ["Clearwater Plumbing", "plumbing"],
  ["Solid Ground Concrete", "concrete"],
  ["Top Coat Painters", "painting"],
  ["Retired Roofers LLC", "roofing"],
];

function seedTemplates(insert, store, business, context, { starterOnly }) {
  const tasks = (titles, category) =>
    titles.map((title, index) => ({
      id: store.table(TEMPLATE_TASK_IDS).insert({}).id,
      category,
      title,
      notes: null,
      estimated_hours: index % 3 === 2 ? null : 2 + index,
      default_checked: false,
      position: index + 1,
    }));
  const template = (fields, sections) =>
    insert(PROJECT_TEMPLATES, {
      business_id: business.id,
      description: null,
      notes: null,
      operating_procedure_links: null,
      is_system: false,
      is_archived: false,
      archived_at: null,
      ...fields,
      sections,
    });
  template({ name: "Starter: Kitchen Remodel", is_system: true, description: "A read-only starting point." }, [
    {
      category: "project_tasks",
      title: "Tasks",
      tasks: tasks(["Demolition", "Rough plumbing", "Install cabinets", "Final inspection"], "project_tasks"),
    },
    { category: "materials", title: "Materials", tasks: tasks(["Cabinet screws"], "materials") },
  ]);
  if (starterOnly) return;
  template({ name: `${business.name} Standard Reroof` }, [
    {
      category: "project_tasks",
      title: "Tasks",
      tasks: tasks(["Tear off shingles", "Install underlayment", "Flash chimney"], "project_tasks"),
    },
    { category: "equipment", title: "Equipment", tasks: tasks(["Dumpster, 20 yd"], "equipment") },
  ]);
  template({ name: "Old Siding Package", is_archived: true, archived_at: context.at(-40) }, [
    { category: "project_tasks", title: "Tasks", tasks: tasks(["Remove siding"], "project_tasks") },
  ]);
}

const liveBusinesses = (store, customerId) =>
  store.table(BUSINESSES).where((business) => business.customer_id === customerId && !business.deleted_at);

export default {
  name: PROJECTS,
  seed(store, context) {
    for (const customer of store.customers.all())
      seedCustomerProjects(store, context, customer.id, liveBusinesses(store, customer.id));
  },
};
