import type { AccuracyItem } from "./laborAccuracy";

let nextId = 1;

/** A completed project task of project 1 in business 2, 10 hours estimated and worked. */
export function makeItem(fields: Partial<AccuracyItem> = {}): AccuracyItem {
  nextId += 1;
  return {
    id: nextId,
    title: "Frame walls",
    category: "project_tasks",
    is_completed: true,
    estimated_hours: 10,
    actual_hours: 10,
    updated_at: "2026-03-01T12:00:00Z",
    project_id: 1,
    project_name: "Deck",
    business_id: 2,
    ...fields,
  };
}

export const BUSINESSES = [
  { id: 2, name: "North Shop", color: "#2f6f9f" },
  { id: 3, name: "South Shop", color: "#b5652b" },
];
