/**
 * The engine loads its calendar and zone data the first time a date is
 * formatted: a pause of a tenth of a second or more in a fresh page on a busy
 * machine. A page whose first drawing needs a date in a zone asks for this
 * while it waits for its reads, so the pause falls in an idle moment instead of
 * between an answer and the reads that follow it.
 */
import { DEFAULT_BUSINESS_TIMEZONE } from "./businessTimezone";
import { todayInTimeZone } from "./calendarDate";

let asked = false;

/** Formats today in `zone` once, when the page is next idle; later calls do nothing. */
export function warmZoneFormattingWhenIdle(zone: string = DEFAULT_BUSINESS_TIMEZONE): void {
  if (asked || typeof window === "undefined") return;
  asked = true;
  const run = () => {
    try {
      todayInTimeZone(zone);
    } catch {
      // Only a head start: whoever needs the date formats it again and handles the failure.
    }
  };
  if (typeof window.requestIdleCallback === "function") window.requestIdleCallback(run, { timeout: 50 });
  else window.setTimeout(run, 0);
}

/** Lets a test ask again. */
export function resetZoneFormattingWarmUp(): void {
  asked = false;
}
