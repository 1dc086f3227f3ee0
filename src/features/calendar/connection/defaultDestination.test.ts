// @vitest-environment node
import { encodeProviderCalendarId, type CalendarDestination } from "../sync/calendarSynchronization";
import { defaultDestinationId } from "./defaultDestination";

const destination = (id: string, provider: string): CalendarDestination => ({
  id,
  title: id,
  sourceTitle: "",
  color: "#000000",
  provider,
  accountName: null,
});
const PRIMARY = encodeProviderCalendarId("google", "primary");
const CREW = encodeProviderCalendarId("google", "crew");
const OUTLOOK = encodeProviderCalendarId("microsoft", "AAMkCalendar");
const ACCOUNTS = [destination(PRIMARY, "google"), destination(CREW, "google"), destination(OUTLOOK, "microsoft")];

describe("the destination of the default choice", () => {
  it.each([
    ["a device calendar exists: the device's default", true, ACCOUNTS, CREW, null],
    ["the business's calendar when listed", false, ACCOUNTS, CREW, CREW],
    ["the business's calendar of another account", false, ACCOUNTS, OUTLOOK, OUTLOOK],
    ["the first account calendar when the business has none", false, ACCOUNTS, null, PRIMARY],
    [
      "the first account calendar when the business's is not listed (account gone)",
      false,
      [destination(OUTLOOK, "microsoft")],
      CREW,
      OUTLOOK,
    ],
    ["nothing without a connected account", false, [], CREW, null],
    [
      "never a device calendar id",
      false,
      [destination("device-7", "device"), destination(OUTLOOK, "microsoft")],
      "device-7",
      OUTLOOK,
    ],
  ])("%s", (_case, deviceCalendarAvailable, destinations, businessCalendarId, expected) => {
    expect(defaultDestinationId({ deviceCalendarAvailable, destinations, businessCalendarId })).toBe(expected);
  });
});
