/** The due text of a planned maintenance item: by its due date when it has one, else by the service's `due_in`. */
import { daysBetween, todayInTimeZone } from "@/lib/dates";
import type { UpcomingMaintenance } from "@/features/equipment/api/equipmentRecords";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";

const READING = new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 });

const plural = (count: number) => (count === 1 ? "day" : "days");

export function maintenanceDueText(
  item: Pick<UpcomingMaintenance, "due_date" | "due_in">,
  today: string = todayInTimeZone(),
): string | null {
  if (item.due_date) {
    // A date that names no real day gives no text.
    const days = daysBetween(today, item.due_date);
    if (Number.isNaN(days)) return null;
    const date = formatBusinessDate(item.due_date);
    if (days === 0) return `Due today · ${date}`;
    return days > 0 ? `Due in ${days} ${plural(days)} · ${date}` : `Overdue by ${-days} ${plural(-days)} · ${date}`;
  }
  if (item.due_in === null || !Number.isFinite(item.due_in)) return null;
  if (item.due_in === 0) return "Due now by hours / miles";
  const amount = READING.format(Math.abs(item.due_in));
  return item.due_in > 0 ? `Due in ${amount} hours / miles` : `Overdue by ${amount} hours / miles`;
}
