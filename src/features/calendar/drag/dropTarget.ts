/**
 * The date under the pointer during a drag: a day cell or drop zone carries its
 * date in data attributes; over the bar overlay of a week row the date is the
 * column the pointer is in.
 */
import type { CalendarDropTarget } from "../lib/calendarLayout";

const DATE = /^\d{4}-\d{2}-\d{2}$/;

function isDate(value: string | null | undefined): value is string {
  return typeof value === "string" && DATE.test(value);
}

function nearest(element: Element, attribute: string): Element | null {
  return element.closest(`[${attribute}]`);
}

/** The target an element stands for, from its own attributes or its nearest ancestor's. */
export function readDropTarget(element: Element | null): CalendarDropTarget | null {
  if (!element) return null;
  const day = nearest(element, "data-calendar-date");
  const dayValue = day?.getAttribute("data-calendar-date");
  if (isDate(dayValue)) return { date: dayValue };
  const zone = nearest(element, "data-calendar-drop-date");
  const date = zone?.getAttribute("data-calendar-drop-date");
  if (!zone || !isDate(date)) return null;
  const kind = zone.getAttribute("data-calendar-drop-kind");
  const time = zone.getAttribute("data-calendar-drop-time");
  if (kind === "time" && time) return { date, startTime: time };
  if (kind === "all-day") return { date, allDay: true };
  return { date };
}

/** The target under a screen position, or null. */
export function hitTestCalendarTarget(x: number, y: number): CalendarDropTarget | null {
  if (typeof document === "undefined") return null;
  const element = document.elementFromPoint(x, y);
  const found = readDropTarget(element);
  if (found || !element) return found;
  const overlay = nearest(element, "data-calendar-week-dates");
  if (!overlay) return null;
  const dates = (overlay.getAttribute("data-calendar-week-dates") ?? "").split(",");
  const box = overlay.getBoundingClientRect();
  if (box.width <= 0 || x < box.left || x >= box.right) return null;
  const date = dates[Math.floor(((x - box.left) / box.width) * dates.length)];
  return isDate(date) ? { date } : null;
}
