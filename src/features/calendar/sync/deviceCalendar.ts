/**
 * The device calendar behind the host's bridge: the desktop shell's native
 * calendar commands or the mobile shell's NativeCalendar plugin. The desktop
 * client's main window sets __VELMORA_WINDOWS_DESKTOP__, which turns the device
 * calendar off there: no native calendar command is invoked in that client.
 */
import { invoke } from "@/lib/desktop/bridge";
import { isAndroidNative } from "@/lib/mobile/androidShell";
import { MOBILE_SHELL_SCHEME, getMobileShellBridge, isDesktopShellRuntime, isMobileShellRuntime } from "@/lib/runtime";
import { AppleCalendarPermissionError } from "./calendarSyncErrors";
import type {
  CalendarAccessAnswer,
  ExternalDeleteResult,
  ExternalEventResult,
  NativeCalendarDeletePayload,
  NativeCalendarEventPayload,
} from "./externalEventTypes";

declare global {
  interface Window {
    __VELMORA_WINDOWS_DESKTOP__?: boolean;
  }
}

export interface DeviceWritableCalendar {
  id: string;
  title: string;
  sourceTitle: string;
  color: string;
  provider?: string;
  accountName?: string | null;
}

export interface NativeCalendarBridge {
  authorizationStatus(): Promise<{ status: string }>;
  requestAccess(): Promise<CalendarAccessAnswer>;
  listWritableCalendars(): Promise<{ calendars: DeviceWritableCalendar[] }>;
  upsertEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  updateEvent(payload: NativeCalendarEventPayload): Promise<ExternalEventResult>;
  deleteEvent(payload: NativeCalendarDeletePayload): Promise<ExternalDeleteResult>;
}

/** "Device Calendar" in the Android shell, "Apple Calendar" everywhere else (the desktop client too). */
export function deviceCalendarName(): string {
  return isAndroidNative() ? "Device Calendar" : "Apple Calendar";
}

export function isDeviceCalendarAvailable(): boolean {
  if (typeof window === "undefined") return false;
  if (isDesktopShellRuntime()) return window.__VELMORA_WINDOWS_DESKTOP__ !== true;
  if (!isMobileShellRuntime()) return false;
  if (window.location?.protocol === MOBILE_SHELL_SCHEME) return true;
  let platform: string | undefined;
  try {
    platform = getMobileShellBridge()?.getPlatform?.();
  } catch {
    platform = undefined;
  }
  return platform === "ios" || platform === "android";
}

const DESKTOP_COMMANDS = {
  authorizationStatus: "native_calendar_authorization_status",
  requestAccess: "native_calendar_request_access",
  listWritableCalendars: "native_calendar_list_writable_calendars",
  upsertEvent: "native_calendar_upsert_event",
  updateEvent: "native_calendar_update_event",
  deleteEvent: "native_calendar_delete_event",
} as const;

type BridgeOperation = keyof typeof DESKTOP_COMMANDS;

function desktopBridge(): NativeCalendarBridge {
  const call = (operation: BridgeOperation, payload?: unknown) =>
    invoke(DESKTOP_COMMANDS[operation], payload === undefined ? {} : { payload });
  return {
    authorizationStatus: () => call("authorizationStatus") as Promise<{ status: string }>,
    requestAccess: () => call("requestAccess") as Promise<CalendarAccessAnswer>,
    listWritableCalendars: () => call("listWritableCalendars") as Promise<{ calendars: DeviceWritableCalendar[] }>,
    upsertEvent: (payload) => call("upsertEvent", payload) as Promise<ExternalEventResult>,
    updateEvent: (payload) => call("updateEvent", payload) as Promise<ExternalEventResult>,
    deleteEvent: (payload) => call("deleteEvent", payload) as Promise<ExternalDeleteResult>,
  };
}

interface MobilePluginHost {
  Plugins?: Record<string, unknown>;
  registerPlugin?: (name: string) => unknown;
}

function mobileBridge(): NativeCalendarBridge | null {
  const host = getMobileShellBridge() as MobilePluginHost | undefined;
  const plugin = host?.Plugins?.NativeCalendar ?? host?.registerPlugin?.("NativeCalendar");
  return plugin && typeof plugin === "object" ? (plugin as NativeCalendarBridge) : null;
}

let cachedBridge: NativeCalendarBridge | null | undefined;

/** The bridge, made once and reused; null without device availability. */
export function nativeCalendarBridge(): NativeCalendarBridge | null {
  if (cachedBridge !== undefined) return cachedBridge;
  if (!isDeviceCalendarAvailable()) return null;
  cachedBridge = isDesktopShellRuntime() ? desktopBridge() : mobileBridge();
  return cachedBridge;
}

/** Forgets the made bridge (tests switch hosts). */
export function resetNativeCalendarBridge(): void {
  cachedBridge = undefined;
}

const PERMISSION_WORDS = ["denied", "not authorized", "not authorised", "not permitted", "permission", "ekerrordomain"];

function nonBlank(value: unknown): string {
  return typeof value === "string" && value.trim() !== "" ? value : "";
}

/** The text a bridge failure carries: message, text, object message, object code. */
function bridgeFailureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return nonBlank(failure);
  if (failure && typeof failure === "object") {
    const { message, code } = failure as { message?: unknown; code?: unknown };
    return nonBlank(message) || nonBlank(code);
  }
  return "";
}

/** Runs one bridge call; its failure becomes a permission error, an error with its text, or the fixed message. */
export async function callBridge<T>(call: () => Promise<T>, fixedMessage: string): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    const text = bridgeFailureText(failure);
    const lower = text.toLowerCase();
    if (PERMISSION_WORDS.some((word) => lower.includes(word))) throw new AppleCalendarPermissionError(deviceCalendarName());
    throw new Error(text || fixedMessage, { cause: failure });
  }
}

/** The fixed messages of the bridge operations, each naming the device calendar. */
export function deviceMessages() {
  const name = deviceCalendarName();
  return {
    status: `${name} authorization could not be checked.`,
    request: `${name} permission could not be requested.`,
    list: name === "Apple Calendar" ? "Apple Calendars could not be loaded." : "Device calendars could not be loaded.",
    unavailable: `${name} is not available on this device.`,
    create: `${name} event could not be created.`,
    update: `${name} event could not be updated.`,
    remove: `${name} event could not be removed.`,
  };
}
