/**
 * The push roads of notifications outside the desktop shell: a plain browser's
 * web push through the push worker, and the mobile shell's push facility. Both
 * register this installation with the service once per business; push then
 * shows the notifications and the poller leaves them alone. The desktop shell
 * takes neither road: the running client polls for itself.
 */
import { apiRequest } from "@/lib/api";
import { chatPushRegistration, hasChatPushSubscription, registerChatPushWorker, retireChatPush } from "@/lib/chatPush";
import { hasDesktopBridge } from "@/lib/desktop/bridge";
import { base64ToBytes } from "@/lib/desktop/base64";
import { mobilePlatform, mobilePushFacility, type MobilePushFacility } from "@/lib/mobile/pushFacility";
import { INSTALLATION_KEY } from "./notificationAddress";

export type PushRoad = "desktop" | "mobile" | "browser";
export type PushPlatform = "web" | "android" | "ios";

export const BLOCKED_MESSAGE = "Notifications are blocked in device settings.";
const TOKEN_WAIT_MS = 15_000;
// A browser whose push service cannot be reached may take long to say so.
const SUBSCRIBE_WAIT_MS = 5_000;
const NO_TOKEN_MESSAGE = "Unable to change notification settings.";

/** Which road notifications take on this device. */
export function pushRoad(): PushRoad {
  if (hasDesktopBridge()) return "desktop";
  return mobilePushFacility() ? "mobile" : "browser";
}

/** This installation's UUID towards the service, made and kept on first use. */
export function getInstallationId(): string {
  const stored = window.localStorage.getItem(INSTALLATION_KEY);
  if (stored) return stored;
  const made = crypto.randomUUID();
  window.localStorage.setItem(INSTALLATION_KEY, made);
  return made;
}

/** Registers this installation for each business, one after another; the first refusal is passed on. */
export async function registerDevice(businessIds: number[], platform: PushPlatform, address: string): Promise<void> {
  const body = JSON.stringify({ installation_id: getInstallationId(), platform, address });
  for (const businessId of businessIds) {
    await apiRequest(`/chat/notifications/device?${new URLSearchParams({ business_id: String(businessId) })}`, {
      method: "PUT",
      body,
    });
  }
}

function base64UrlToBytes(text: string): Uint8Array {
  const plain = text.replace(/-/g, "+").replace(/_/g, "/");
  return base64ToBytes(plain + "=".repeat((4 - (plain.length % 4)) % 4));
}

/** Asks the device for its push token; fails when none comes. */
export function mobilePushToken(facility: MobilePushFacility, waitMs = TOKEN_WAIT_MS): Promise<string> {
  return new Promise((resolve, reject) => {
    const handles: Promise<{ remove(): unknown }>[] = [];
    const finish = (outcome: () => void) => {
      window.clearTimeout(timer);
      for (const handle of handles) void handle.then((registration) => registration.remove()).catch(() => undefined);
      outcome();
    };
    const timer = window.setTimeout(() => finish(() => reject(new Error(NO_TOKEN_MESSAGE))), waitMs);
    handles.push(
      Promise.resolve(
        facility.addListener("registration", (token) => {
          if (typeof token?.value === "string" && token.value) finish(() => resolve(token.value as string));
        }),
      ),
      Promise.resolve(facility.addListener("registrationError", () => finish(() => reject(new Error(NO_TOKEN_MESSAGE))))),
    );
    facility.register().catch(() => finish(() => reject(new Error(NO_TOKEN_MESSAGE))));
  });
}

/** Mobile shell: permission, the device's token, then the registration with the service. */
export async function enableMobilePush(facility: MobilePushFacility, businessIds: number[]): Promise<void> {
  const current = await facility.checkPermissions();
  if (current.receive !== "granted" && (await facility.requestPermissions()).receive !== "granted")
    throw new Error(BLOCKED_MESSAGE);
  await registerDevice(businessIds, mobilePlatform(), await mobilePushToken(facility));
}

/**
 * Plain browser: subscribes the push worker with the service's key and registers
 * the subscription. Gives false when the browser cannot subscribe (no push
 * service reachable): the poller then shows the notifications itself. A
 * refused registration cancels the subscription, so that nothing goes unshown.
 */
export async function enableBrowserPush(businessIds: number[]): Promise<boolean> {
  let subscription: PushSubscription;
  try {
    const { public_key: publicKey } = await apiRequest<{ public_key: string }>("/chat/notifications/config");
    const registration = await registerChatPushWorker();
    if (!registration.pushManager) return false;
    const subscribing = registration.pushManager.subscribe({
      userVisibleOnly: true,
      applicationServerKey: base64UrlToBytes(publicKey) as BufferSource,
    });
    const late = new Promise<never>((_, reject) =>
      window.setTimeout(() => reject(new Error("push service did not answer")), SUBSCRIBE_WAIT_MS),
    );
    subscription = await Promise.race([subscribing, late]);
  } catch {
    return false;
  }
  try {
    await registerDevice(businessIds, "web", JSON.stringify(subscription));
  } catch (failure) {
    await subscription.unsubscribe().catch(() => false);
    throw failure;
  }
  return true;
}

/** Renews a browser's registration with the service for the current businesses, when it holds a subscription. */
export async function renewBrowserPush(businessIds: number[]): Promise<void> {
  const registration = await chatPushRegistration();
  const subscription = await registration?.pushManager?.getSubscription();
  if (subscription) await registerDevice(businessIds, "web", JSON.stringify(subscription));
}

/** Whether push shows the notifications here, so the poller must not show them too. */
export async function pushShowsNotifications(): Promise<boolean> {
  const road = pushRoad();
  if (road === "desktop") return false;
  if (road === "mobile") return true;
  return hasChatPushSubscription();
}

/** Ends push on this device: the browser's subscription and open notifications (the mobile token stays with the device). */
export async function retirePush(): Promise<void> {
  if (pushRoad() === "browser") await retireChatPush();
}
