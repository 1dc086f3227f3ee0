// Seeded projects of every business: service and contract projects (some
// completed, one archived) with tasks, materials, equipment and timeline
// items, legacy items without a project, custom and hidden sections,
// templates (with a system starter and an archived one) and subcontractors.
// Dates are counted from `today` so schedules stay meaningful on any day.

const SERVICE_NAMES = [
  "Maple Street Kitchen",
  "Hillside Deck Rebuild",
  "Oak Ave Bathroom",
  "Ridge Basement Finish",
  "Cedar Lane Roof Repair",
  "Pine Court Addition",
  "Willow Garage Conversion",
];
const CONTRACT_NAMES = ["County Library Reroof", "School District Gym Floor", "Harbor Office Fit-Out", "Mesa Clinic Expansion", "Transit Depot Canopy"];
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
const MATERIALS = ["2x4 studs", "Drywall sheets", "Joint compound", "Deck screws", "Roofing nails", "Primer, 5 gal", "Tile adhesive"];
const EQUIPMENT = ["Scissor lift", "Dumpster, 20 yd", "Tile saw", "Air compressor", "Scaffolding set"];
const MILESTONES = ["Submittals due", "Owner walkthrough", "Permit inspection", "Substantial completion", "Progress billing", "Safety meeting"];
const STATUSES = ["planning", "in_progress", "in_progress", "on_hold"];

/** A small deterministic generator, so every reset seeds the same data. */
function sequence(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

export function isoDate(date) {
  return date.toISOString().slice(0, 10);
}

export function addDays(day, days) {
  const date = new Date(`${day}T12:00:00Z`);
  date.setUTCDate(date.getUTCDate() + days);
  return isoDate(date);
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
 * The project data of the given businesses: `{ projects, items, sections,
 * templates, subcontractors, assignments, deletionBlocks, linkedRecords, nextId }`.
 * `projectsPerBusiness` and `itemsPerProject` grow it for measurements.
 */
export function seedProjectData({ businesses, today, nowIso, projectsPerBusiness = 12, itemsPerProject = null }) {
  const random = sequence(20261213);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const data = {
    projects: [],
    items: [],
    sections: [],
    templates: [],
    subcontractors: [],
    assignments: [],
    deletionBlocks: new Map(),
    linkedRecords: new Map(),
    nextId: { project: 1001, item: 10001, section: 501, template: 201, task: 2001, subcontractor: 301 },
  };
  const next = (kind) => data.nextId[kind]++;
  const addItem = (project, fields) => {
    const item = itemRecord({
      id: next("item"),
      business_id: project.business_id,
      project_id: project.id,
      project_name: project.name,
      updated_at: nowIso,
      ...fields,
    });
    data.items.push(item);
    return item;
  };

  for (const business of businesses) {
    const count = business.is_personal ? Math.min(2, projectsPerBusiness) : projectsPerBusiness;
    for (let index = 0; index < count; index += 1) {
      const contract = index % 3 === 2;
      const names = contract ? CONTRACT_NAMES : SERVICE_NAMES;
      const ordinal = (contract ? Math.floor(index / 3) : index - Math.floor((index + 1) / 3)) + business.id;
      const round = Math.floor(ordinal / names.length);
      const baseName = names[ordinal % names.length];
      const status = index === 3 || index === 8 ? "completed" : pick(STATUSES);
      const startOffset = Math.floor(random() * 60) - 30;
      const project = projectRecord({
        id: next("project"),
        business_id: business.id,
        name: round > 0 ? `${baseName} ${round + 1}` : baseName,
        project_type: contract ? "contract" : "service",
        status,
        start_date: index % 4 === 1 ? null : addDays(today, startOffset),
        estimated_finish: index % 4 === 1 ? null : addDays(today, startOffset + 20 + Math.floor(random() * 40)),
        description: index % 2 === 0 ? `Scope agreed with the owner.\nAccess through the side gate.` : null,
        notes: index % 5 === 0 ? "Keep the driveway clear for deliveries." : null,
        job_site_address: `${100 + index * 7} ${pick(["Main St", "Elm Rd", "Canyon Dr", "Summit Ave"])}`,
      });
      if (index === count - 1 && count > 2) project.archived_at = `${addDays(today, -10)}T16:00:00Z`;
      data.projects.push(project);

      const itemCount = itemsPerProject ?? 5 + Math.floor(random() * 36);
      let position = 0;
      for (let made = 0; made < itemCount; made += 1) {
        position += 1;
        const kind = contract ? (made % 4 === 3 ? "materials" : "timeline") : made % 6 === 4 ? "materials" : made % 6 === 5 ? "equipment" : "project_tasks";
        if (kind === "project_tasks") {
          const estimate = random() < 0.15 ? null : Math.round((1 + random() * 15) * 4) / 4;
          const completed = status === "completed" || random() < 0.35;
          addItem(project, {
            category: kind,
            title: TASK_TITLES[(made + index) % TASK_TITLES.length],
            estimated_hours: estimate === null ? null : hoursValue(estimate, made % 5 === 1),
            actual_hours: completed && estimate !== null ? hoursValue(Math.round(estimate * (0.7 + random() * 0.7) * 4) / 4, made % 7 === 2) : null,
            is_completed: completed,
            task_status: completed ? "completed" : made % 3 === 0 ? "in_progress" : null,
            position,
          });
        } else if (kind === "timeline") {
          const day = addDays(today, Math.floor(random() * 70) - 20);
          const completed = status === "completed" || day < today ? random() < 0.6 : false;
          addItem(project, {
            category: kind,
            title: MILESTONES[made % MILESTONES.length],
            item_date: day,
            item_time: made % 2 === 0 ? `${String(7 + (made % 9)).padStart(2, "0")}:30:00` : null,
            is_completed: completed,
            position,
          });
        } else {
          addItem(project, { category: kind, title: pick(kind === "materials" ? MATERIALS : EQUIPMENT), is_completed: random() < 0.3, position });
        }
      }
      if (index === 0) {
        const section = { id: next("section"), project_id: project.id, project_name: project.name, category: "custom_punch_list", title: "Punch List", is_visible: true, position: 0 };
        data.sections.push(section);
        addItem(project, { category: section.category, title: "Touch up trim paint", position: 1 });
        addItem(project, { category: section.category, title: "Replace cracked outlet cover", position: 2 });
      }
      if (index === 1) {
        data.sections.push({ id: next("section"), project_id: project.id, project_name: project.name, category: "equipment", title: "Rentals", is_visible: false, position: 0 });
      }
      data.linkedRecords.set(project.id, {
        calendar_events_preserved: index % 3,
        equipment_reservations_preserved: index % 2,
        subcontractor_schedules_preserved: 0,
        subcontractor_payments_preserved: index === 0 ? 2 : 0,
      });
    }
    const active = data.projects.filter((project) => project.business_id === business.id && !project.archived_at);
    if (!business.is_personal && active.length > 4) {
      data.deletionBlocks.set(active[4].id, "This project has invoices with recorded payments. Archive it instead.");
      // A project whose timeline is copied to an external calendar.
      const linked = active.find((project) => project.project_type === "contract");
      if (linked) {
        linked.calendar_sync_state = JSON.stringify({ destination: "google:primary" });
        const timeline = data.items.find((item) => item.project_id === linked.id && item.category === "timeline");
        if (timeline) timeline.apple_event_id = "google:evt-" + timeline.id;
      }
    }

    if (!business.is_personal) {
      const legacy = { id: null, business_id: business.id, name: "Shop Notes (old)" };
      addItem({ ...legacy, project_id: null }, { project_id: null, project_name: legacy.name, category: "project_tasks", title: "Sharpen blades", estimated_hours: 1.5, position: 1 });
      addItem({ ...legacy, project_id: null }, { project_id: null, project_name: legacy.name, category: "materials", title: "Shop rags", position: 2 });
    }

    const templateTasks = (titles, category) =>
      titles.map((title, position) => ({ id: next("task"), category, title, notes: null, estimated_hours: position % 3 === 2 ? null : 2 + position, default_checked: false, position: position + 1 }));
    const template = (fields, sections) =>
      data.templates.push({ id: next("template"), business_id: business.id, description: null, notes: null, operating_procedure_links: null, is_system: false, is_archived: false, archived_at: null, ...fields, sections });
    template({ name: "Starter: Kitchen Remodel", is_system: true, description: "A read-only starting point." }, [
      { category: "project_tasks", title: "Tasks", tasks: templateTasks(["Demolition", "Rough plumbing", "Install cabinets", "Final inspection"], "project_tasks") },
      { category: "materials", title: "Materials", tasks: templateTasks(["Cabinet screws"], "materials") },
    ]);
    if (!business.is_personal) {
      template({ name: `${business.name} Standard Reroof` }, [
        { category: "project_tasks", title: "Tasks", tasks: templateTasks(["Tear off shingles", "Install underlayment", "Flash chimney"], "project_tasks") },
        { category: "equipment", title: "Equipment", tasks: templateTasks(["Dumpster, 20 yd"], "equipment") },
      ]);
      template({ name: "Old Siding Package", is_archived: true, archived_at: `${addDays(today, -40)}T15:00:00Z` }, [
        { category: "project_tasks", title: "Tasks", tasks: templateTasks(["Remove siding"], "project_tasks") },
      ]);

      const companies = [
        ["Bright Spark Electric", "electrical"],
        ["Clearwater Plumbing", "plumbing"],
        ["Solid Ground Concrete", "concrete"],
        ["Top Coat Painters", "painting"],
        ["Retired Roofers LLC", "roofing"],
      ];
      companies.forEach(([company, trade], index) => {
        const archived = index === companies.length - 1;
        data.subcontractors.push(
          subcontractorRecord({
            id: next("subcontractor"),
            business_id: business.id,
            company_name: business.id % 2 === 0 ? company : `${company} of ${business.name.split(" ")[0]}`,
            trade,
            is_archived: archived,
            archived_at: archived ? `${addDays(today, -90)}T15:00:00Z` : null,
          }),
        );
      });
      const firstService = active.find((project) => project.project_type === "service");
      const firstSub = data.subcontractors.find((entry) => entry.business_id === business.id);
      if (firstService && firstSub) data.assignments.push({ project_id: firstService.id, subcontractor_id: firstSub.id });
    }
  }
  return data;
}
