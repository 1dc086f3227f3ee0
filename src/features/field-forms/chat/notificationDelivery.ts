/**
 * Switching notifications on and off on this device, showing one to the
 * operating system and bringing the window forward when one is opened. In the
 * desktop shell everything goes through the shell; a plain browser and the
 * mobile shell also register this installation for push (pushRoads.ts) and
 * use their own notifications and window focus.
 */
import { apiRequest } from "@/lib/api";
import { hasDesktopBridge } from "@/lib/desktop/bridge";
import { isPermissionGranted, requestPermission, sendNotification } from "@/lib/desktop/notifications";
import { bringWindowToFront } from "@/lib/desktop/windowControl";
import { mobilePushFacility } from "@/lib/mobile/pushFacility";
import { notificationIdForUrl } from "./notificationAddress";
import { BLOCKED_MESSAGE, enableBrowserPush, enableMobilePush, getInstallationId, retirePush } from "./pushRoads";

export { BLOCKED_MESSAGE, getInstallationId } from "./pushRoads";
export const DESKTOP_ENABLED_MESSAGE = "Desktop notifications enabled while VELMORA is running";
export const PUSH_ENABLED_MESSAGE = "Notifications enabled";
export const DEFAULT_BODY = "New Chat message";
const TITLE = "VELMORA";

function browserNotifications(): typeof Notification | undefined {
  return typeof window.Notification === "function" ? window.Notification : undefined;
}

/** Whether this device can show a system notification at all. */
export function hasNotificationFacility(): boolean {
  return hasDesktopBridge() || browserNotifications() !== undefined;
}

/** Asks for permission where needed and registers for push where push exists; gives the text to show, or fails with a message. */
export async function enableNotifications(businessIds: number[]): Promise<string> {
  if (hasDesktopBridge()) {
    if (!(await isPermissionGranted()) && (await requestPermission()) !== "granted") throw new Error(BLOCKED_MESSAGE);
    // Nothing is registered with the service: the running client polls for itself.
    return DESKTOP_ENABLED_MESSAGE;
  }
  const mobile = mobilePushFacility();
  if (mobile) {
    await enableMobilePush(mobile, businessIds);
    return PUSH_ENABLED_MESSAGE;
  }
  const facility = browserNotifications();
  if (!facility) throw new Error(BLOCKED_MESSAGE);
  if (facility.permission !== "granted" && (await facility.requestPermission()) !== "granted") throw new Error(BLOCKED_MESSAGE);
  // Without a reachable push service the open page polls and shows them itself.
  return (await enableBrowserPush(businessIds)) ? PUSH_ENABLED_MESSAGE : DESKTOP_ENABLED_MESSAGE;
}

/** Removes this installation's registration with the service, then ends push on this device. */
export async function disableNotifications(): Promise<void> {
  await apiRequest(`/chat/notifications/device/${encodeURIComponent(getInstallationId())}`, { method: "DELETE" });
  await retirePush();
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
