/**
 * Desktop notifications through the shell.
 *
 * Commands and their argument shapes:
 *
 *   "notification.is_permission_granted"  {} -> boolean
 *   "notification.request_permission"     {} -> "granted" | "denied"
 *   "notification.notify"                 { id?: number, title: string, body?: string,
 *                                           extra?: object } -> null
 *
 * When the user acts on a notification the shell brings the main window to the
 * front and emits the event NOTIFICATION_ACTION_EVENT with the notification
 * ({ id, title, body, extra }) to every page.
 */
import { invoke, listen } from "./bridge";

export const NOTIFICATION_ACTION_EVENT = "notification://action";

export interface DesktopNotification {
  /** Non-negative integer below 2^31; a notification with the same id replaces the earlier one. */
  id?: number;
  title: string;
  body?: string;
  extra?: Record<string, unknown>;
}

export interface ActionRegistration {
  unregister(): void;
}

export async function isPermissionGranted(): Promise<boolean> {
  return (await invoke<boolean>("notification.is_permission_granted")) === true;
}

/** Resolves with "granted" when notifications may be shown, another text otherwise. */
export async function requestPermission(): Promise<string> {
  const answer = await invoke<string>("notification.request_permission");
  return typeof answer === "string" ? answer : "denied";
}

export async function sendNotification(notification: DesktopNotification): Promise<void> {
  await invoke("notification.notify", { ...notification });
}

/** Calls `handler` with each notification the user acts on. */
export async function onAction(handler: (notification: DesktopNotification) => void): Promise<ActionRegistration> {
  const unlisten = await listen<DesktopNotification>(NOTIFICATION_ACTION_EVENT, (payload) => handler(payload));
  return { unregister: unlisten };
}
