/**
 * Writing single events into calendars outside VELMORA and removing them again:
 * destinations, access, payloads, create, update, delete and replace, the
 * provider-encoded ids and cleanup markers the callers store, and the
 * connection of a Google or Microsoft account. Projects, leads and the calendar
 * page all write their external copies through this module.
 */
import { ApiError } from "@/lib/api";
import { isAndroidNative } from "@/lib/mobile/androidShell";
import {
  type CalendarProviderConnection,
  type CalendarProviderWord,
  completeProviderConnection,
  getProviderAuthorizationUrl,
} from "@/records/calendar";
import { calendarIdProvider, decodeProviderId } from "./calendarIds";
import { AppleCalendarPermissionError } from "./calendarSyncErrors";
import { listCalendarDestinations, readProviderConnections } from "./calendarDestinations";
import { callBridge, deviceMessages, isDeviceCalendarAvailable, nativeCalendarBridge } from "./deviceCalendar";
import type { CalendarAccessAnswer, CalendarAccessStatus, CalendarDestination } from "./externalEventTypes";

export * from "./calendarIds";
export * from "./calendarSyncErrors";
export * from "./externalEventTypes";
export { deviceCalendarName, isDeviceCalendarAvailable } from "./deviceCalendar";
export {
  groupCalendarDestinations,
  destinationGroupLabel,
  listCalendarDestinations,
  loadProviderConnections,
} from "./calendarDestinations";
export {
  buildExternalEventPayload,
  createExternalEvent,
  deleteExternalEvent,
  needsExternalReplacement,
  replaceExternalEvent,
  updateExternalEvent,
  zonedDateTime,
} from "./externalEvents";
export type { ReplacementOperations } from "./externalEvents";

export const DEFAULT_DESTINATION_STORAGE_KEY = "project-velmora-apple-calendar-destination";
export const ACCESS_NOT_GRANTED_MESSAGE = "Calendar Synchronization access was not granted or no provider account is connected.";
export const INVALID_AUTHORIZATION_URL_MESSAGE = "The calendar provider returned an invalid sign-in address.";

export function isCalendarSyncSupported(): boolean {
  return typeof window !== "undefined";
}

export async function getDeviceCalendarAuthorizationStatus(): Promise<string> {
  const bridge = nativeCalendarBridge();
  if (!bridge) return "unavailable";
  const answer = await callBridge(() => bridge.authorizationStatus(), deviceMessages().status);
  return answer.status;
}

export async function requestDeviceCalendarAccess(): Promise<CalendarAccessAnswer> {
  const bridge = nativeCalendarBridge();
  if (!bridge) return { status: "unavailable", granted: false };
  const answer = await callBridge(() => bridge.requestAccess(), deviceMessages().request);
  return { status: answer.status, granted: answer.granted };
}

const GRANTED: readonly string[] = ["authorized", "fullAccess"];

/** "fullAccess" with a connected provider; else the device's status; else "notDetermined". */
export async function getCalendarAccessStatus(): Promise<CalendarAccessStatus | string> {
  const connections = await readProviderConnections();
  if (connections.some((connection) => connection.connected)) return "fullAccess";
  if (isDeviceCalendarAvailable()) return getDeviceCalendarAuthorizationStatus();
  return "notDetermined";
}

export async function requestCalendarAccess(): Promise<CalendarAccessAnswer> {
  if (isDeviceCalendarAvailable()) {
    const answer = await requestDeviceCalendarAccess();
    if (answer.granted) return answer;
    const connections = await readProviderConnections();
    return connections.some((connection) => connection.connected) ? { status: "fullAccess", granted: true } : answer;
  }
  const status = await getCalendarAccessStatus();
  return { status, granted: GRANTED.includes(status) };
}

/** The writable destinations of a synchronisation, possibly none; without access, a failure saying so. */
export async function loadWritableDestinations(): Promise<CalendarDestination[]> {
  const access = await requestCalendarAccess();
  if (!access.granted) throw new Error(ACCESS_NOT_GRANTED_MESSAGE);
  return listCalendarDestinations();
}

/** True when the id is provider-encoded and the list holds that provider as not connected. */
export function isDestinationDisconnected(
  destinationId: string | null | undefined,
  connections: readonly CalendarProviderConnection[],
): boolean {
  const decoded = decodeProviderId(destinationId);
  if (!decoded) return false;
  return connections.some((connection) => connection.provider === decoded.provider && connection.connected === false);
}

export { calendarIdProvider };

/** The user's default destination, or null (also without a window or storage). */
export function readDefaultDeviceDestination(): string | null {
  if (typeof window === "undefined") return null;
  try {
    return window.localStorage.getItem(DEFAULT_DESTINATION_STORAGE_KEY);
  } catch {
    return null;
  }
}

/** Stores the default destination; null or empty removes it. */
export function writeDefaultDeviceDestination(id: string | null): void {
  if (typeof window === "undefined") return;
  try {
    if (id) window.localStorage.setItem(DEFAULT_DESTINATION_STORAGE_KEY, id);
    else window.localStorage.removeItem(DEFAULT_DESTINATION_STORAGE_KEY);
  } catch {
    // storage refused: the choice only lasts for this page
  }
}

/**
 * Sends the whole page to the provider's sign-in. The address comes from the
 * service; anything but an https address is refused rather than navigated to.
 */
export async function connectCalendarProvider(provider: CalendarProviderWord): Promise<void> {
  const { authorization_url: address } = await getProviderAuthorizationUrl(provider, isAndroidNative() ? "android" : "web");
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    throw new Error(INVALID_AUTHORIZATION_URL_MESSAGE);
  }
  if (url.protocol !== "https:") throw new Error(INVALID_AUTHORIZATION_URL_MESSAGE);
  window.location.replace(url.href);
}

export function completeCalendarProviderConnection(provider: CalendarProviderWord, code: string, state: string): Promise<void> {
  return completeProviderConnection(provider, code, state);
}

/** True for a 409 of a provider operation: the provider's account is not connected. */
export function isProviderDisconnectedError(error: unknown, provider: string | null | undefined): boolean {
  if (!provider) return false;
  if (error instanceof ApiError) return error.status === 409;
  return (error as { status?: unknown } | null)?.status === 409;
}

export function isCalendarPermissionError(error: unknown): error is AppleCalendarPermissionError {
  return error instanceof AppleCalendarPermissionError;
}
