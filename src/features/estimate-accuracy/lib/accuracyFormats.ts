/** How the accuracy page writes its figures. */
import { formatHours } from "@/lib/taskHours";

export { formatHours };

/** "0 hrs" for exactly zero, else a sign and the magnitude: "+2.5 hrs", "-1 hrs", "+0.0 hrs" for 0.04. */
export function formatSignedHours(hours: number): string {
  if (hours === 0) return "0 hrs";
  return `${hours > 0 ? "+" : "-"}${formatHours(Math.abs(hours))}`;
}

/** The nearest whole percent, halves upward. */
export function formatAccuracyPercent(percent: number): string {
  return `${Math.round(percent)}%`;
}

/** The viewer's date with a short month: "Mar 5, 2026" in US English. */
export function formatCompletedDate(instant: string, locale?: string, timeZone?: string): string {
  const date = new Date(instant);
  if (Number.isNaN(date.getTime())) return "";
  return date.toLocaleDateString(locale, { month: "short", day: "numeric", year: "numeric", timeZone });
}
