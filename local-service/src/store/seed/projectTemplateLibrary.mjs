// The template library of every business beyond what the projects seed gives
// it (a starter, a reroof template and an archived one): a second system
// starter everywhere, and in each working business five more templates of two
// to four sections (custom and timeline sections among them), with estimates
// that arrive as decimal text and tasks checked by default.
import { recordHistory } from "../../history.mjs";
import { BUSINESSES } from "./businesses.mjs";
import { PROJECT_TEMPLATES, TEMPLATE_TASK_IDS } from "./projects.mjs";

const SECTION_TITLES = { project_tasks: "Tasks", materials: "Materials", equipment: "Equipment" };

/**
 * [name, description, [[category, title, [[task title, hours, checked?, notes?], …]], …]]
 * @typedef {[title: string, hours: string | number | null, checked?: boolean, notes?: string]} LibraryTask
 * @typedef {[category: string, title: string | null, tasks: LibraryTask[]]} LibrarySection
 * @typedef {[name: string, description: string, sections: LibrarySection[]]} LibraryTemplate
 */
/** @type {LibraryTemplate[]} */
const LIBRARY = [
  [
    "Deck Build",
    "Pressure-treated frame with composite boards.",
    [
      [
        "project_tasks",
        "Tasks",
        [
          ["Pull permit", "0.50", true],
          ["Set footings", 6],
          ["Frame joists", "12.50"],
          ["Lay decking", 10.25],
          ["Install railings", 8],
          ["Final walk-through", null, true],
        ],
      ],
      [
        "materials",
        "Materials",
        [
          ["Joist hangers", null],
          ["Composite boards", null, false, "Order 10% extra"],
          ["Deck screws", null, true],
        ],
      ],
      [
        "equipment",
        "Equipment",
        [
          ["Post hole auger", null],
          ["Miter saw", null, true],
        ],
      ],
    ],
  ],
  [
    "Basement Finish",
    null,
    [
      [
        "project_tasks",
        "Tasks",
        [
          ["Frame walls", 16],
          ["Rough electrical", "9.75"],
          ["Hang drywall", 14],
          ["Tape and mud", 12],
          ["Prime and paint", "10.00"],
          ["Install flooring", 11.5],
          ["Trim out", 6],
        ],
      ],
      [
        "materials",
        "Materials",
        [
          ["2x4 studs", null, true],
          ["Drywall sheets", null, true],
          ["Joint compound", null],
          ["Vapor barrier", null],
        ],
      ],
      [
        "custom_inspections",
        "Inspections",
        [
          ["Framing inspection", 1, true],
          ["Final inspection", "1.25"],
        ],
      ],
      [
        "timeline",
        "Milestones",
        [
          ["Owner walkthrough", null],
          ["Substantial completion", null],
        ],
      ],
    ],
  ],
  [
    "Service Call Visit",
    "One-day repair visit.",
    [
      [
        "project_tasks",
        "Tasks",
        [
          ["Diagnose problem", 1],
          ["Repair", "2.00", false, "Photograph before and after"],
          ["Clean up", 0.5, true],
        ],
      ],
      [
        "equipment",
        "Equipment",
        [
          ["Shop vacuum", null, true],
          ["Ladder, 8 ft", null],
        ],
      ],
    ],
  ],
  [
    "Window Replacement",
    null,
    [
      [
        "project_tasks",
        "Tasks",
        [
          ["Measure openings", 2, true],
          ["Remove old units", 4],
          ["Install windows", "7.25"],
          ["Flash and seal", 3],
          ["Interior trim", 4.5],
        ],
      ],
      [
        "materials",
        "Materials",
        [
          ["Window units", null],
          ["Flashing tape", null, true],
          ["Low-expansion foam", null],
        ],
      ],
      [
        "custom_punch_list",
        "Punch List",
        [
          ["Touch up paint", 1],
          ["Check operation", 0.25, true],
        ],
      ],
    ],
  ],
  [
    "Gutter Install",
    "Seamless aluminium gutters with downspouts.",
    [
      [
        "project_tasks",
        "Tasks",
        [
          ["Remove old gutters", 3],
          ["Hang new gutters", "6.50"],
          ["Run downspouts", 2.75],
        ],
      ],
      [
        "materials",
        "Materials",
        [
          ["Gutter coil", null, true],
          ["Hangers", null],
          ["Sealant", null],
        ],
      ],
    ],
  ],
];

/** @type {LibraryTemplate} */
const SECOND_STARTER = [
  "Starter: Bathroom Refresh",
  "A read-only starting point.",
  [
    [
      "project_tasks",
      "Tasks",
      [
        ["Demolition", 6, true],
        ["Rough plumbing", "8.00"],
        ["Set tub", 5],
        ["Tile surround", 12.5],
        ["Final inspection", 1],
      ],
    ],
    [
      "materials",
      "Materials",
      [
        ["Cement board", null],
        ["Thinset", null, true],
      ],
    ],
  ],
];

function insertTemplate(store, business, [name, description, sections], fields = {}) {
  const template = store.table(PROJECT_TEMPLATES).insert({
    customer_id: business.customer_id,
    business_id: business.id,
    name,
    description,
    notes: null,
    operating_procedure_links: null,
    is_system: false,
    is_archived: false,
    archived_at: null,
    ...fields,
    sections: sections.map(([category, title, tasks]) => ({
      category,
      title: title ?? SECTION_TITLES[category],
      tasks: tasks.map(([taskTitle, hours, checked = false, notes = null], index) => ({
        id: store.table(TEMPLATE_TASK_IDS).insert({}).id,
        category,
        title: taskTitle,
        notes,
        estimated_hours: hours,
        default_checked: checked,
        position: index + 1,
      })),
    })),
  });
  if (!template.is_system) {
    recordHistory(
      { store, customer: store.customers.get(business.customer_id) },
      { eventType: "create", objectType: "project_template", record: template },
    );
  }
  return template;
}

export default {
  name: "project-template-library",
  seed(store) {
    for (const business of store.table(BUSINESSES).where((entry) => !entry.deleted_at)) {
      insertTemplate(store, business, SECOND_STARTER, { is_system: true });
      if (business.is_personal) continue;
      for (const entry of LIBRARY) insertTemplate(store, business, entry);
    }
  },
};
