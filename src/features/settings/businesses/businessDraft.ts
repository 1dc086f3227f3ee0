// The values of a business form while the user types, and the rules that turn
// them into what is sent. The hours stay the input's text until then.
import { isBlankText } from "@/lib/blankText";
import { DEFAULT_WORK_DAYS, detectTimeZone, normalizeWorkDays } from "@/lib/dates";
import type { Business, NewBusiness } from "@/records/businesses";

export interface BusinessDraft {
  name: string;
  icon: string;
  color: string;
  /** A data URL, an ordinary URL, or "" for no logo. */
  logo_url: string;
  timezone: string;
  work_days: number[];
  /** The text of the number input. */
  hours_per_workday: string;
}

export const DEFAULT_BUSINESS_COLOR = "#28534f";
export const BUSINESS_NAME_MAX = 255;
export const BUSINESS_INITIALS_MAX = 12;

/** The values a new business starts from. */
export function newBusinessDraft(): BusinessDraft {
  return {
    name: "",
    icon: "",
    color: DEFAULT_BUSINESS_COLOR,
    logo_url: "",
    timezone: detectTimeZone(),
    work_days: [...DEFAULT_WORK_DAYS],
    hours_per_workday: "8",
  };
}

/** The edit values of a stored business; a missing hours figure reads as 8. */
export function draftFromBusiness(business: Business): BusinessDraft {
  return {
    name: business.name,
    icon: business.icon,
    color: business.color,
    logo_url: business.logo_url ?? "",
    timezone: business.timezone,
    work_days: normalizeWorkDays(business.work_days),
    hours_per_workday: String(business.hours_per_workday ?? 8),
  };
}

/** More than 0, at most 24, in quarter hours; a blank text is not a number here (Number("") is 0 anyway). */
export function isValidHoursPerWorkday(text: string): boolean {
  if (text.trim() === "") return false;
  const hours = Number(text);
  return Number.isFinite(hours) && hours > 0 && hours <= 24 && Number.isInteger(hours * 4);
}

const graphemes =
  typeof Intl !== "undefined" && "Segmenter" in Intl ? new Intl.Segmenter(undefined, { granularity: "grapheme" }) : null;

/** The first character as the reader sees it: a whole emoji sequence or a letter with its accents. */
function firstCharacter(word: string): string {
  if (graphemes) {
    for (const { segment } of graphemes.segment(word)) return segment;
    return "";
  }
  return Array.from(word)[0] ?? "";
}

/** The upper-cased first characters of the first two words: "blue ridge roofing" gives "BR". */
export function initialsFromName(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean).slice(0, 2);
  return words.map((word) => firstCharacter(word).toUpperCase()).join("");
}

/** Whether the form may be sent: days ticked and hours valid (the name and initials are checked on submit). */
export function hasValidSchedule(draft: BusinessDraft): boolean {
  return draft.work_days.length > 0 && isValidHoursPerWorkday(draft.hours_per_workday);
}

/** What a form sends, from its values with the name and initials already trimmed. */
export function businessFields(draft: BusinessDraft, name: string, icon: string): NewBusiness {
  const logo = draft.logo_url.trim();
  return {
    name,
    icon,
    color: draft.color,
    logo_url: logo === "" ? null : logo,
    timezone: draft.timezone,
    work_days: draft.work_days,
    hours_per_workday: Number(draft.hours_per_workday),
  };
}

/** The create form's request, or null when it sends nothing: initials come from the name when left blank. */
export function newBusinessRequest(draft: BusinessDraft): NewBusiness | null {
  const name = draft.name.trim();
  const icon = draft.icon.trim() || initialsFromName(name);
  if (isBlankText(name) || isBlankText(icon) || !hasValidSchedule(draft)) return null;
  return businessFields(draft, name, icon);
}

/** The edit form's request, or null when it sends nothing: blank initials are not derived here. */
export function businessEditRequest(draft: BusinessDraft): NewBusiness | null {
  const name = draft.name.trim();
  const icon = draft.icon.trim();
  if (isBlankText(name) || isBlankText(icon) || !hasValidSchedule(draft)) return null;
  return businessFields(draft, name, icon);
}
