/** Display colours of calendar items and the readable text colour on them. */
import type { CSSProperties } from "react";
import type { CalendarEvent } from "@/records/calendar";

export const DEFAULT_EVENT_COLOR = "#28534f";
export const DEFAULT_LEAD_COLOR = "#d97706";
const DARK_TEXT = "#172026";
const LIGHT_TEXT = "#ffffff";

function rgb(color: string): [number, number, number] | null {
  const hex = color.replace("#", "");
  if (hex.length !== 6) return null;
  return [0, 2, 4].map((offset) => Number.parseInt(hex.slice(offset, offset + 2), 16)) as [number, number, number];
}

export function contrastTextColor(color: string): string {
  const channels = rgb(color);
  if (!channels) return DARK_TEXT;
  const [r, g, b] = channels;
  return (0.299 * r + 0.587 * g + 0.114 * b) / 255 > 0.55 ? DARK_TEXT : LIGHT_TEXT;
}

export function tintColor(color: string, alpha = 0.16): string {
  const [r, g, b] = rgb(color) ?? [40, 83, 79];
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

export function eventColorStyle(event: Pick<CalendarEvent, "display_color">): CSSProperties {
  const color = event.display_color || DEFAULT_EVENT_COLOR;
  return { borderLeftColor: color, borderColor: color, backgroundColor: color, color: contrastTextColor(color) };
}

export function leadColorStyle(color: string = DEFAULT_LEAD_COLOR): CSSProperties {
  return { backgroundColor: color, borderColor: color, color: contrastTextColor(color) };
}

export function taskColorStyle(color: string | null | undefined): CSSProperties {
  const shown = color || DEFAULT_EVENT_COLOR;
  return { backgroundColor: shown, borderColor: shown, color: contrastTextColor(shown) };
}
