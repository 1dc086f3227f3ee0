/** Money and dates as the subcontractors page shows them, in the device's locale. */
import { formatCalendarDate } from "@/lib/dates";

const money = new Intl.NumberFormat(undefined, { style: "currency", currency: "USD" });

/** Decimal dollars as currency: 1250.5 reads $1,250.50 in US English. */
export function formatMoney(amount: number): string {
  return money.format(Number(amount) || 0);
}

/** A "YYYY-MM-DD" date as short month, day and year (Mar 5, 2026); the text itself when it is no date. */
export function formatDate(date: string): string {
  try {
    return formatCalendarDate(date);
  } catch {
    return date;
  }
}
