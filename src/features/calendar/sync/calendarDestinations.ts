/** The writable destinations of the user (device calendars, then Google and Microsoft) and their grouping. */
import { ApiError } from "@/lib/api";
import { type CalendarProviderConnection, getProviderCalendars, getProviderConnections } from "@/records/calendar";
import { encodeProviderCalendarId } from "./calendarIds";
import { AppleCalendarPermissionError } from "./calendarSyncErrors";
import { callBridge, deviceMessages, isDeviceCalendarAvailable, nativeCalendarBridge } from "./deviceCalendar";
import type { CalendarDestination, CalendarDestinationGroup } from "./externalEventTypes";

/** The service's connection list unchanged; errors pass to the caller. */
export function loadProviderConnections(): Promise<CalendarProviderConnection[]> {
  return getProviderConnections();
}

/** The well-formed Google and Microsoft connections of an answer; a failed read counts as none. */
export async function readProviderConnections(): Promise<CalendarProviderConnection[]> {
  let answer: unknown;
  try {
    answer = await loadProviderConnections();
  } catch {
    return [];
  }
  if (!Array.isArray(answer)) return [];
  return answer.filter((item): item is CalendarProviderConnection => {
    if (!item || typeof item !== "object") return false;
    const { provider, connected, configured } = item as Record<string, unknown>;
    return (
      (provider === "google" || provider === "microsoft") && typeof connected === "boolean" && typeof configured === "boolean"
    );
  });
}

function guessProvider(sourceTitle: string): string {
  const lower = sourceTitle.toLowerCase();
  if (lower.includes("google") || lower.includes("gmail")) return "google";
  if (["outlook", "hotmail", "exchange", "microsoft"].some((word) => lower.includes(word))) return "microsoft";
  return "apple";
}

export async function listCalendarDestinations(onPermissionDenied?: () => void): Promise<CalendarDestination[]> {
  let lastFailure: unknown = undefined;
  let failed = false;
  const remember = (failure: unknown) => {
    failed = true;
    lastFailure = failure;
  };

  const device: CalendarDestination[] = [];
  const bridge = isDeviceCalendarAvailable() ? nativeCalendarBridge() : null;
  if (bridge) {
    try {
      const { calendars } = await callBridge(() => bridge.listWritableCalendars(), deviceMessages().list);
      for (const calendar of calendars ?? []) {
        const provider = calendar.provider || guessProvider(calendar.sourceTitle ?? "");
        const accountName = calendar.accountName || (provider === "device" ? null : calendar.sourceTitle);
        device.push({
          id: calendar.id,
          title: calendar.title,
          sourceTitle: calendar.sourceTitle,
          color: calendar.color,
          provider,
          accountName: accountName ?? null,
        });
      }
    } catch (failure) {
      if (failure instanceof AppleCalendarPermissionError) onPermissionDenied?.();
      else remember(failure);
    }
  }

  const connected = (await readProviderConnections()).filter((connection) => connection.connected);
  const perProvider = await Promise.all(
    connected.map(async ({ provider }) => {
      try {
        const calendars = await getProviderCalendars(provider);
        return calendars.map<CalendarDestination>((calendar) => ({
          id: encodeProviderCalendarId(provider, calendar.id),
          title: calendar.title,
          sourceTitle: calendar.source_title,
          color: calendar.color,
          provider,
          accountName: calendar.account_name,
        }));
      } catch (failure) {
        if (!(failure instanceof ApiError && failure.status === 409)) remember(failure);
        return [];
      }
    }),
  );

  const joined = [...device, ...perProvider.flat()];
  if (joined.length === 0 && failed) throw lastFailure;
  const seen = new Set<string>();
  return joined.filter((destination) => (seen.has(destination.id) ? false : (seen.add(destination.id), true)));
}

const PROVIDER_LABELS: Record<string, string> = { google: "Google Calendar", microsoft: "Microsoft Calendar" };

/** The chooser's group label of a destination. */
export function destinationGroupLabel(destination: CalendarDestination): string {
  if (destination.provider === "device") {
    const source = (destination.sourceTitle ?? "").trim() || "Synchronized";
    const account = (destination.accountName ?? "").trim();
    if (source === "Device" || source === "Local") return "Device Calendar — Local";
    const title = source === account ? "Synchronized" : source;
    return account ? `${title} on this device — ${account}` : `${title} on this device`;
  }
  const base = PROVIDER_LABELS[destination.provider] ?? "Apple Calendar";
  const detail = destination.accountName || destination.sourceTitle;
  return detail ? `${base} — ${detail}` : base;
}

export function groupCalendarDestinations(destinations: CalendarDestination[], filter = ""): CalendarDestinationGroup[] {
  const needle = filter.trim().toLowerCase();
  const groups = new Map<string, CalendarDestination[]>();
  for (const destination of destinations) {
    const label = destinationGroupLabel(destination);
    if (needle && !`${destination.title} ${label}`.toLowerCase().includes(needle)) continue;
    groups.set(label, [...(groups.get(label) ?? []), destination]);
  }
  return [...groups.entries()]
    .sort(([a], [b]) => a.localeCompare(b))
    .map(([label, calendars]) => ({ label, calendars: [...calendars].sort((a, b) => a.title.localeCompare(b.title)) }));
}
