/** The addresses a notification may show or open, and the storage keys of the notification switch. */

import { fnv1a32 } from "../../../lib/fnv1a";

// Exactly a chat notification or a calendar reminder, by a lower-case UUID; nothing else.
const ACCEPTED =
  /^\/app\/(?:chat\?notificationId=|calendar\?reminderId=)[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

/** The value when it is an accepted notification address, else undefined. */
export function safeNotificationUrl(value: unknown): string | undefined {
  return typeof value === "string" && ACCEPTED.test(value) ? value : undefined;
}

/** A stable id below 2^31 for an address (32-bit FNV-1a over its UTF-16 code units). */
export function notificationIdForUrl(url: string): number {
  return fnv1a32(url) & 0x7fffffff;
}

export const CHAT_ALERTS_EVENT = "velmora-chat-alerts";
export const INSTALLATION_KEY = "velmora-chat-installation";
export const alertsKey = (email: string) => `velmora-chat-alerts:${email}`;
export const seenKey = (email: string, sourceId: number) => `velmora-chat-seen:${email}:${sourceId}`;

/** Whether the user switched notifications on on this device (storage failures read as off). */
export function notificationsOn(email: string): boolean {
  try {
    return window.localStorage.getItem(alertsKey(email)) === "true";
  } catch {
    return false;
  }
}
