/** The handle icons of event chips and task bars: classes of the calendar's chip stylesheet. */
import "./chipIcons.css";

export type ChipIconName = "grip" | "resize" | "locked" | "unlocked";

/** The classes that make a handle button draw its icon (its `::before`), so the icon adds no element. */
export function chipIconOf(name: ChipIconName): string {
  return `calendar-chip-icon calendar-chip-icon-${name}`;
}
