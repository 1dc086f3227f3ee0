/** The due text of a planned maintenance item: by its due date when it has one, else by the service's `due_in`. */
import { todayInTimeZone } from "@/lib/dates";
import type { UpcomingMaintenance } from "../api/equipmentRecords";
import { formatBusinessDate } from "./equipmentDisplay";

const DAY_MS = 86_400_000;
const READING = new Intl.NumberFormat("en-US", { maximumFractionDigits: 1 });

/** Midnight UTC of a "YYYY-MM-DD" day; null when a part is missing, zero or not a number. */
function utcDay(text: string): number | null {
  const [year, month, day] = text.split("-").map(Number);
  if (!year || !month || !day) return null;
  return Date.UTC(year, month - 1, day);
}

const plural = (count: number) => (count === 1 ? "day" : "days");

export function maintenanceDueText(item: Pick<UpcomingMaintenance, "due_date" | "due_in">, today: string = todayInTimeZone()): string | null {
  if (item.due_date) {
    const due = utcDay(item.due_date);
    const now = utcDay(today);
    if (due === null || now === null) return null;
    const days = Math.round((due - now) / DAY_MS);
    const date = formatBusinessDate(item.due_date);
    if (days === 0) return `Due today · ${date}`;
    return days > 0 ? `Due in ${days} ${plural(days)} · ${date}` : `Overdue by ${-days} ${plural(-days)} · ${date}`;
  }
  if (item.due_in === null || !Number.isFinite(item.due_in)) return null;
  if (item.due_in === 0) return "Due now by hours / miles";
  const amount = READING.format(Math.abs(item.due_in));
  return item.due_in > 0 ? `Due in ${amount} hours / miles` : `Overdue by ${amount} hours / miles`;
}
