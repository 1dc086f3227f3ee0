// Each customer's equipment register: trucks, trailers and machines over the
// businesses, named so that natural order matters (digits, case, accents), with
// archived records, every status (a monitored record keeps its underlying
// status), readings with and without "N/A", and inspection-item texts as people
// type them (commas, repeats, blank lines) or left to the default list (null).
// A few records carry logbooks (equipmentLogbookEntries.mjs), and the demo
// fleet has reservations beside the calendar's.
import { EQUIPMENT_RESERVATIONS } from "./calendar.mjs";
import { PROJECTS } from "./projects.mjs";
import { seedLogbooks } from "./equipmentLogbookEntries.mjs";
import { EDITABLE_STATUS_KEYS, EQUIPMENT, EQUIPMENT_TYPE_KEYS, PRIORITY_KEYS, STATUS_KEYS } from "./equipmentTables.mjs";

export * from "./equipmentTables.mjs";

/** An equipment record with the service's defaults for the fields not given. */
export function newEquipment(fields) {
  return {
    equipment_type: "other",
    status: "ready",
    base_status: null,
    priority: "low",
    year: null,
    make: null,
    model: null,
    serial_vin: null,
    location: null,
    current_hours_miles: null,
    hours_miles_na: false,
    fuel_type: null,
    primary_use: null,
    purchase_date: null,
    battery_date: null,
    battery_date_na: false,
    registration_due_date: null,
    notes: null,
    inspection_items: null,
    archived_at: null,
    is_archived: false,
    ...fields,
  };
}

const ITEM_TEXTS = [
  null,
  "Grease, Lights\nGrease\n\n  Tires  ",
  "Lights\r\nTires\r\nBrakes\r\nSafety Equipment",
  "Hitch pin, Safety chains, Lights, Lights\n\nTires",
  "Hydraulic Hoses\nTracks\nBucket teeth\n",
  "",
];

// [name, type, business index, extra fields]; business index 0 or 1 picks the customer's first or second business.
const DEMO_FLEET = [
  [
    "Skid Steer 2",
    "other",
    0,
    {
      make: "Bobcat",
      model: "S650",
      year: 2019,
      current_hours_miles: 1234.5,
      location: "Main yard",
      status: "in_service_monitor",
      base_status: "ready",
    },
  ],
  [
    "Scissor Lift 10",
    "other",
    1,
    { make: "Genie", model: "GS-1930", year: 2021, current_hours_miles: 412, location: "Phoenix shop" },
  ],
  [
    "Truck 10",
    "truck",
    0,
    { make: "Ford", model: "F-350", year: 2020, current_hours_miles: 84210, fuel_type: "Diesel", priority: "medium" },
  ],
  [
    "truck 2",
    "truck",
    0,
    {
      make: "Ram",
      model: "2500",
      year: 2018,
      current_hours_miles: 125.46,
      fuel_type: "Gasoline",
      status: "needs_attention",
      priority: "high",
    },
  ],
  [
    "Truck 1",
    "truck",
    1,
    { make: "Chevrolet", model: "Silverado", year: 2022, current_hours_miles: 30100, location: "Tempe site" },
  ],
  ["Écoliner Trailer", "trailer", 0, { hours_miles_na: true, battery_date_na: true, location: "Main yard" }],
  ["Ecoliner Box", "trailer", 1, { hours_miles_na: true, current_hours_miles: 999, battery_date_na: true }],
  [
    "Unit 2",
    "mini_excavator",
    0,
    { make: "Kubota", model: "KX040", year: 2017, current_hours_miles: 3120.25, status: "out_of_service", priority: "critical" },
  ],
  [
    "Unit 10",
    "mini_excavator",
    0,
    { make: "Kubota", model: "U35", year: 2023, current_hours_miles: 215, status: "being_repaired", priority: "high" },
  ],
  ["unit 1", "mini_excavator", 1, { make: "Takeuchi", model: "TB240", year: 2021, current_hours_miles: 880 }],
  ["Ángel's Dump Trailer", "trailer", 1, { hours_miles_na: true, location: "Mesa lot", priority: "medium" }],
  ["Air Compressor", "other", 0, { make: "Ingersoll Rand", current_hours_miles: 77.7, location: null }],
  [
    "Generator 7",
    "other",
    0,
    {
      make: "Honda",
      model: "EU7000",
      current_hours_miles: 502,
      status: "in_service_monitor",
      base_status: "out_of_service",
      priority: "critical",
    },
  ],
  ["Generator 12", "other", 1, { make: "Honda", model: "EU3000", current_hours_miles: 96.04 }],
  ["Roof Hoist", "other", 0, { status: "needs_attention", priority: "critical", location: "Summit warehouse" }],
  [
    "Boom Lift 45",
    "other",
    0,
    { make: "JLG", model: "450AJ", current_hours_miles: 2201.9, status: "in_service_monitor", base_status: null },
  ],
];

const MORE_NAMES = ["Van", "Pickup", "Trailer", "Loader", "Compactor", "Saw", "Pump", "Mixer", "Lift"];
const TYPE_OF = { Van: "truck", Pickup: "truck", Trailer: "trailer", Loader: "mini_excavator" };

const OTHER_FLEETS = {
  2: [
    ["Work Boat 3", "other", 0, { current_hours_miles: 640, location: "Slip 4" }],
    ["Work Boat 11", "other", 0, { current_hours_miles: 1120.5, status: "needs_attention", priority: "high" }],
    ["Flatbed 1", "trailer", 1, { hours_miles_na: true }],
    ["Framing Truck", "truck", 1, { current_hours_miles: 45012, status: "in_service_monitor", base_status: "needs_attention" }],
    ["Deck Saw", "other", 2, { status: "out_of_service", priority: "critical" }],
    ["Pacific Van 2", "truck", 2, { current_hours_miles: 22050 }],
  ],
  3: [
    ["Drain Camera", "other", 0, { hours_miles_na: true }],
    ["Service Van 9", "truck", 0, { current_hours_miles: 15230.2, status: "being_repaired", priority: "medium" }],
    ["Lift Truck", "truck", 1, { current_hours_miles: 8800 }],
  ],
};

function businessIdsOf(store, customerId) {
  return store
    .table("businesses")
    .where((business) => business.customer_id === customerId && !business.is_personal && !business.deleted_at)
    .map((business) => business.id);
}

function insertFleet(store, context, customerId, fleet, startIndex = 0) {
  const table = store.table(EQUIPMENT);
  const businesses = businessIdsOf(store, customerId);
  fleet.forEach(([name, type, businessIndex, fields], index) => {
    const at = startIndex + index;
    table.insert(
      newEquipment({
        customer_id: customerId,
        business_id: businesses[businessIndex % businesses.length],
        name,
        equipment_type: type,
        inspection_items: ITEM_TEXTS[at % ITEM_TEXTS.length],
        purchase_date: at % 4 === 0 ? context.date(-400 - at * 17) : null,
        battery_date: fields.battery_date_na ? null : at % 3 === 0 ? context.date(-200 + at) : null,
        registration_due_date: at % 5 === 1 ? context.date(30 + at) : null,
        primary_use: at % 6 === 2 ? "Roofing tear-offs, hauling" : null,
        created_at: context.at(-300 + at),
        updated_at: context.at(-300 + at),
        ...fields,
      }),
    );
  });
}

// Reservations of the demo fleet beside the calendar's: active ones (one for a
// project), upcoming ones, and two overlapping pairs, one sharing only a day.
function seedReservations(store, context) {
  const table = store.table(EQUIPMENT_RESERVATIONS);
  const reserve = (equipment, project, start, end, notes) =>
    table.insert({
      customer_id: equipment.customer_id,
      business_id: equipment.business_id,
      equipment_id: equipment.id,
      project_id: project?.id ?? null,
      project_name: project?.name ?? null,
      start_date: context.date(start),
      end_date: context.date(end),
      notes,
    });
  const projectOf = (equipment, index) =>
    store.table(PROJECTS).where((project) => project.business_id === equipment.business_id && !project.archived_at)[index] ??
    null;
  const skidSteer = store.table(EQUIPMENT).get(1);
  const truck = store.table(EQUIPMENT).get(3);
  reserve(skidSteer, projectOf(skidSteer, 0), -1, 1, "Grading the east lot");
  reserve(truck, projectOf(truck, 1), -2, 3, "Material runs");
  reserve(truck, null, 10, 12, null);
  reserve(truck, projectOf(truck, 0), 12, 14, "Second crew asked for it too");
  reserve(truck, null, 20, 21, "Fleet inspection day");
}

function archive(record, context, days) {
  Object.assign(record, { archived_at: context.at(days), is_archived: true });
}

export default {
  name: EQUIPMENT,
  seed(store, context) {
    // Equipment 1 and 2 are the demo customer's: the seeded reservations name them.
    insertFleet(store, context, 1, DEMO_FLEET);
    const generated = [];
    for (let index = 0; index < 40; index += 1) {
      const base = MORE_NAMES[index % MORE_NAMES.length];
      const fields = {
        current_hours_miles: index % 7 === 3 ? null : Math.round((index * 137.3 + 12) * 10) / 10,
        hours_miles_na: index % 7 === 3,
        status: EDITABLE_STATUS_KEYS[index % EDITABLE_STATUS_KEYS.length],
        priority: PRIORITY_KEYS[(index * 3) % PRIORITY_KEYS.length],
        location: index % 5 === 0 ? null : `Site ${(index % 9) + 1}`,
        notes: index % 4 === 0 ? "Check before Monday dispatch" : null,
      };
      generated.push([`${base} ${index + 1}`, TYPE_OF[base] ?? "other", index % 2, fields]);
    }
    insertFleet(store, context, 1, generated, DEMO_FLEET.length);
    for (const [customerId, fleet] of Object.entries(OTHER_FLEETS)) insertFleet(store, context, Number(customerId), fleet);

    for (const id of [1, 3, 8]) seedLogbooks(store, context, store.table(EQUIPMENT).get(id));

    seedReservations(store, context);

    // Some retired records of every customer.
    const byName = (customerId, name) =>
      store.table(EQUIPMENT).where((record) => record.customer_id === customerId && record.name === name)[0];
    archive(byName(1, "Ecoliner Box"), context, -40);
    archive(byName(1, "Generator 12"), context, -12);
    archive(byName(1, "Mixer 8"), context, -90);
    archive(byName(1, "Pump 16"), context, -5);
    archive(byName(2, "Deck Saw"), context, -20);
    archive(byName(3, "Lift Truck"), context, -3);
  },
  grow(store, context, { count, customerId }) {
    const businesses = businessIdsOf(store, customerId);
    const table = store.table(EQUIPMENT);
    for (let index = 1; index <= count; index += 1) {
      table.insert(
        newEquipment({
          customer_id: customerId,
          business_id: businesses[index % businesses.length],
          name: `Fleet Unit ${index}`,
          equipment_type: EQUIPMENT_TYPE_KEYS[index % EQUIPMENT_TYPE_KEYS.length],
          status: STATUS_KEYS[index % STATUS_KEYS.length],
          base_status: index % STATUS_KEYS.length === 3 ? "ready" : null,
          priority: PRIORITY_KEYS[index % PRIORITY_KEYS.length],
          current_hours_miles: index * 3.5,
          location: `Yard ${index % 12}`,
          archived_at: index % 10 === 0 ? context.at(-index / 100) : null,
          is_archived: index % 10 === 0,
          created_at: context.at(-index / 24),
          updated_at: context.at(-index / 24),
        }),
      );
    }
  },
};
