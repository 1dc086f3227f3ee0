/**
 * What the editor's default choice ("Default calendar", no destination chosen) writes to. Where a
 * device calendar exists it is the device's own default calendar (no id). Where none can exist (the
 * desktop client, a plain browser) a write without a destination could only fail, so the default is
 * the business's own calendar destination when it is listed, else the first listed calendar of a
 * connected account, else nothing to synchronize to.
 */
import { decodeProviderId, type CalendarDestination } from "../sync/calendarSynchronization";

export interface DefaultDestinationInput {
  deviceCalendarAvailable: boolean;
  /** The listed destinations; without a device calendar, the connected accounts' calendars. */
  destinations: readonly CalendarDestination[];
  /** The event's business's calendar destination (`apple_calendar_id`), if any. */
  businessCalendarId: string | null;
}

export function defaultDestinationId({
  deviceCalendarAvailable,
  destinations,
  businessCalendarId,
}: DefaultDestinationInput): string | null {
  if (deviceCalendarAvailable) return null;
  const accountCalendars = destinations.filter((destination) => decodeProviderId(destination.id) !== null);
  if (businessCalendarId !== null && accountCalendars.some((destination) => destination.id === businessCalendarId)) {
    return businessCalendarId;
  }
  return accountCalendars[0]?.id ?? null;
}
