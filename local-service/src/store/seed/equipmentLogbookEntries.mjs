// The logbooks of an equipment record: the seeded history of a few records (a
// long maintenance history, inspections, repairs, parts, and upcoming items due
// by date and by reading: overdue, today, later, besides completed ones) and,
// for benchmarks, as many more entries as asked.
import {
  EQUIPMENT_INSPECTIONS,
  EQUIPMENT_MAINTENANCE,
  EQUIPMENT_PARTS,
  EQUIPMENT_REPAIRS,
  EQUIPMENT_UPCOMING,
  PRIORITY_KEYS,
} from "./equipmentTables.mjs";

const WORK = [
  "Oil and filter change",
  "Greased pivot points",
  "Replaced hydraulic hose",
  "Brake inspection",
  "Track tension adjusted",
  "Air filter replaced",
];

/** The seeded logbooks of one record. */
export function seedLogbooks(store, context, record) {
  const base = { customer_id: record.customer_id, equipment_id: record.id };
  const stamp = (days) => ({ created_at: context.at(days), updated_at: context.at(days) });
  const reading = record.current_hours_miles ?? 0;
  for (let index = 0; index < 24; index += 1) {
    store.table(EQUIPMENT_MAINTENANCE).insert({
      ...base,
      service_date: context.date(-15 * (index + 1)),
      hours_miles: Math.max(0, Math.round((reading - index * 41.5) * 10) / 10),
      work_performed: WORK[index % WORK.length],
      parts_used: index % 3 === 0 ? "Filter kit" : null,
      vendor: index % 2 ? "Valley Equipment" : null,
      cost: index % 4 === 0 ? null : Math.round((index * 37.25 + 19.99) * 100) / 100,
      performed_by: index % 2 ? null : "Shop crew",
      notes: null,
      ...stamp(-15 * (index + 1)),
    });
  }
  for (let index = 0; index < 3; index += 1) {
    store.table(EQUIPMENT_INSPECTIONS).insert({
      ...base,
      inspection_date: context.date(-30 * index - 2),
      location: "Main yard",
      hours_miles: reading - index * 30,
      status: index === 0 ? "needs_attention" : "ready",
      greased: index !== 1,
      fluids_ok: true,
      wear_items: null,
      safety_items: "Lights\nTires",
      repairs_needed: index === 0 ? "Left tail light out" : null,
      priority: index === 0 ? "medium" : "low",
      notes: null,
      ...stamp(-30 * index - 2),
    });
  }
  const upcoming = [
    ["Annual DOT inspection", null, context.date(-3), "high", false],
    ["Registration renewal", null, context.date(0), "medium", false],
    ["Replace tracks", null, context.date(45), "low", false],
    ["500-hour service", reading - 12.5, null, "critical", false],
    ["1000-hour service", reading + 250, null, "medium", false],
    ["Service due at reading", reading, null, "high", false],
    ["Grease bucket pins", null, context.date(-40), "low", true],
  ];
  for (const [item, dueAt, dueDate, priority, completed] of upcoming) {
    store.table(EQUIPMENT_UPCOMING).insert({
      ...base,
      service_item: item,
      due_at_hours_miles: dueAt,
      due_date: dueDate,
      current_hours_miles: reading,
      priority,
      completed,
      notes: null,
      ...stamp(-20),
    });
  }
  store.table(EQUIPMENT_REPAIRS).insert({
    ...base,
    repair_date: context.date(-60),
    issue: "Cracked mirror",
    resolution: "Replaced mirror glass",
    parts: "Mirror",
    cost: 84.5,
    notes: null,
    ...stamp(-60),
  });
  store.table(EQUIPMENT_PARTS).insert({
    ...base,
    part: "Oil filter",
    part_number: "HH164-32430",
    vendor: "Kubota",
    source_url: null,
    last_cost: 18.4,
    quantity_on_hand: 2,
    reorder: false,
    notes: null,
    ...stamp(-90),
  });
  store.table(EQUIPMENT_PARTS).insert({
    ...base,
    part: "Air filter 10",
    part_number: null,
    vendor: "Valley Equipment",
    source_url: null,
    last_cost: null,
    quantity_on_hand: 0,
    reorder: true,
    notes: null,
    ...stamp(-80),
  });
}

/**
 * For benchmarks: `entries` more maintenance records, `upcoming` more planned items (a third of them done) and
 * `inspections`, `repairs` and `parts` more entries of those logbooks, of one record.
 */
export function growLogbooks(store, context, record, { entries, upcoming, inspections = 0, repairs = 0, parts = 0 }) {
  const base = { customer_id: record.customer_id, equipment_id: record.id };
  const reading = record.current_hours_miles ?? 0;
  for (let index = 0; index < entries; index += 1) {
    const days = -(index % 700) - 1;
    store.table(EQUIPMENT_MAINTENANCE).insert({
      ...base,
      service_date: context.date(days),
      hours_miles: Math.max(0, Math.round((reading - index * 3.5) * 10) / 10),
      work_performed: `${WORK[index % WORK.length]} ${index + 1}`,
      parts_used: index % 3 === 0 ? "Filter kit" : null,
      vendor: index % 2 ? "Valley Equipment" : null,
      cost: index % 4 === 0 ? null : Math.round((index * 7.25 + 9.99) * 100) / 100,
      performed_by: index % 2 ? null : "Shop crew",
      notes: null,
      created_at: context.at(days),
      updated_at: context.at(days),
    });
  }
  for (let index = 0; index < upcoming; index += 1) {
    const byDate = index % 2 === 0;
    store.table(EQUIPMENT_UPCOMING).insert({
      ...base,
      service_item: `Planned service ${index + 1}`,
      due_at_hours_miles: byDate ? null : reading + (index - 50) * 10,
      due_date: byDate ? context.date(index - 30) : null,
      current_hours_miles: reading,
      priority: PRIORITY_KEYS[index % PRIORITY_KEYS.length],
      completed: index % 3 === 2,
      notes: null,
      created_at: context.at(-index),
      updated_at: context.at(-index),
    });
  }
  for (let index = 0; index < inspections; index += 1) {
    const days = -(index % 700) - 1;
    store.table(EQUIPMENT_INSPECTIONS).insert({
      ...base,
      inspection_date: context.date(days),
      location: index % 4 === 0 ? null : `Site ${(index % 9) + 1}`,
      hours_miles: Math.max(0, Math.round((reading - index * 2) * 10) / 10),
      status: index % 3 === 0 ? "needs_attention" : "ready",
      greased: index % 2 === 0,
      fluids_ok: true,
      wear_items: null,
      safety_items: "Lights\nTires",
      repairs_needed: null,
      priority: PRIORITY_KEYS[index % PRIORITY_KEYS.length],
      notes: null,
      created_at: context.at(days),
      updated_at: context.at(days),
    });
  }
  for (let index = 0; index < repairs; index += 1) {
    const days = -(index % 700) - 1;
    store.table(EQUIPMENT_REPAIRS).insert({
      ...base,
      repair_date: context.date(days),
      issue: `${WORK[index % WORK.length]} fault ${index + 1}`,
      resolution: null,
      parts: null,
      cost: null,
      notes: null,
      created_at: context.at(days),
      updated_at: context.at(days),
    });
  }
  for (let index = 0; index < parts; index += 1) {
    store.table(EQUIPMENT_PARTS).insert({
      ...base,
      part: `Part ${index + 1}`,
      part_number: index % 3 === 0 ? null : `PN-${1000 + index}`,
      vendor: index % 2 ? "Valley Equipment" : null,
      source_url: null,
      last_cost: null,
      quantity_on_hand: null,
      reorder: false,
      notes: null,
      created_at: context.at(-index),
      updated_at: context.at(-index),
    });
  }
}
