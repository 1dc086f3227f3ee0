/**
 * Switching notifications on and off on this device, showing one to the
 * operating system and bringing the window forward when one is opened. In the
 * desktop shell everything goes through the shell; a plain browser uses its
 * own notifications and window focus.
 */
import { apiRequest } from "@/lib/api";
import { hasDesktopBridge } from "@/lib/desktop/bridge";
import { isPermissionGranted, requestPermission, sendNotification } from "@/lib/desktop/notifications";
import { bringWindowToFront } from "@/lib/desktop/windowControl";
import { INSTALLATION_KEY, notificationIdForUrl } from "./notificationAddress";

export const BLOCKED_MESSAGE = "Notifications are blocked in device settings.";
export const DESKTOP_ENABLED_MESSAGE = "Desktop notifications enabled while VELMORA is running";
export const DEFAULT_BODY = "New Chat message";
const TITLE = "VELMORA";

/** This installation's UUID towards the service, made and kept on first use. */
export function getInstallationId(): string {
  const stored = window.localStorage.getItem(INSTALLATION_KEY);
  if (stored) return stored;
  const made = crypto.randomUUID();
  window.localStorage.setItem(INSTALLATION_KEY, made);
  return made;
}

function browserNotifications(): typeof Notification | undefined {
  return typeof window.Notification === "function" ? window.Notification : undefined;
}

/** Whether this device can show a system notification at all. */
export function hasNotificationFacility(): boolean {
  return hasDesktopBridge() || browserNotifications() !== undefined;
}

/** Asks for permission where needed; gives the text to show, or fails with a message. */
export async function enableNotifications(_businessIds: number[]): Promise<string> {
  if (hasDesktopBridge()) {
    if (!(await isPermissionGranted()) && (await requestPermission()) !== "granted") throw new Error(BLOCKED_MESSAGE);
    // Nothing is registered with the service: the running client polls for itself.
    return DESKTOP_ENABLED_MESSAGE;
  }
  const facility = browserNotifications();
  if (!facility) throw new Error(BLOCKED_MESSAGE);
  if (facility.permission !== "granted" && (await facility.requestPermission()) !== "granted") throw new Error(BLOCKED_MESSAGE);
  return DESKTOP_ENABLED_MESSAGE;
}

/** Removes this installation's registration with the service. */
export async function disableNotifications(): Promise<void> {
  await apiRequest(`/chat/notifications/device/${encodeURIComponent(getInstallationId())}`, { method: "DELETE" });
}

/** Shows one system notification for an address; nothing when permission is not granted. */
export async function showSystemNotification(url: string, _itemId: number, body: string = DEFAULT_BODY): Promise<void> {
  if (hasDesktopBridge()) {
    if (!(await isPermissionGranted())) return;
    await sendNotification({ id: notificationIdForUrl(url), title: TITLE, body, extra: { url } });
    return;
  }
  const facility = browserNotifications();
  if (facility?.permission === "granted") new facility(TITLE, { body, tag: url, data: { url } });
}

/** Brings the application window to the front. */
export async function focusAppWindow(): Promise<void> {
  if (hasDesktopBridge()) await bringWindowToFront();
  else window.focus();
}
