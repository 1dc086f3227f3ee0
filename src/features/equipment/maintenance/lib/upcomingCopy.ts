/** Which planned maintenance items the copy actions take, and the three texts they put on the clipboard. */
import { formatChecklist } from "@/components/copyForAi";
import type { UpcomingMaintenance } from "@/features/equipment/api/equipmentRecords";

type Item = Pick<UpcomingMaintenance, "id" | "service_item" | "completed">;

export function openItems<T extends Item>(items: readonly T[]): T[] {
  return items.filter((item) => !item.completed);
}

/** The shown record's open items that are selected, in list order; all its open items when none is. */
export function itemsToCopy<T extends Item>(items: readonly T[], selected: ReadonlySet<number>): T[] {
  const open = openItems(items);
  const picked = open.filter((item) => selected.has(item.id));
  return picked.length > 0 ? picked : open;
}

export function copySelectedText(items: readonly Item[]): string {
  return items.map((item) => item.service_item).join("\n");
}

export function checklistText(items: readonly Item[]): string {
  return formatChecklist(
    "",
    items.map((item) => ({ title: item.service_item })),
  );
}

export function aiChecklistText(equipmentName: string, items: readonly Item[]): string {
  return formatChecklist(
    `Equipment Maintenance: ${equipmentName}`,
    items.map((item) => ({ title: item.service_item })),
  );
}
