import type { CommandCenterItem } from "@/records/commandCenter";

/** A plain item of business 2 for tests of the list order. */
export function orderedItem(id: number, section: string, position: number): CommandCenterItem {
  return {
    id,
    business_id: 2,
    section,
    title: `Item ${id}`,
    description: null,
    due_on: null,
    is_completed: false,
    position,
    source_type: null,
    source_id: null,
  };
}
