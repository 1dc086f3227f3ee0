// Clients and provider answers shared by the calendar synchronization tests.
import { installFakeShell } from "@/lib/desktop/testing";
import type { CalendarEvent } from "@/records/calendar";
import { resetNativeCalendarBridge, type NativeCalendarBridge } from "../sync/deviceCalendar";

export const GOOGLE_CALENDARS = [
  { id: "primary", title: "Dana", source_title: "Google", color: "#4285f4", account_name: "dana@gmail.test" },
  { id: "crew@group", title: "Crew", source_title: "Google", color: "#0b8043", account_name: "dana@gmail.test" },
  { id: "primary", title: "Dana again", source_title: "Google", color: "#4285f4", account_name: "dana@gmail.test" },
];
export const CONNECTIONS = [
  { provider: "google", connected: true, configured: true },
  { provider: "microsoft", connected: true, configured: true },
  { provider: "apple", connected: true, configured: true },
  { provider: "google", connected: "yes", configured: true },
];

/** A weekly timed event, the one every write test sends. */
export const EVENT = {
  title: "Roof inspection",
  notes: null,
  timezone: "America/Denver",
  recurrence_rule: "FREQ=WEEKLY;BYDAY=MO",
  all_day: false,
  start_date: "2026-03-08",
  end_date: "2026-03-08",
  start_time: "02:30",
  end_time: "03:30:15",
} as CalendarEvent;

export function desktopClient(
  answer: (command: string) => unknown = () => Promise.reject("Apple Calendar is not available on this device."),
) {
  window.__VELMORA_WINDOWS_DESKTOP__ = true;
  return installFakeShell((command) => answer(command));
}

export function mobileClient(plugin: Partial<NativeCalendarBridge>, platform = "ios") {
  window.__VELMORA_MOBILE__ = {
    isNativePlatform: () => true,
    getPlatform: () => platform,
    Plugins: { NativeCalendar: plugin },
  } as never;
}

/** Each test starts as a plain browser with no device bridge and empty storage. */
export function resetClientsAroundEachTest() {
  beforeEach(() => resetNativeCalendarBridge());
  afterEach(() => {
    vi.unstubAllGlobals();
    delete window.__VELMORA_IPC__;
    delete window.__VELMORA_WINDOWS_DESKTOP__;
    delete window.__VELMORA_MOBILE__;
    localStorage.clear();
  });
}
