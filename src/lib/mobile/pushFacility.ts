/**
 * The mobile shell's push facility: permission, the device's push token, and
 * the notifications the user acted on. It is read from the shell's plugin table
 * and is absent everywhere else (the desktop shell and browsers).
 */
import { getMobileShellBridge } from "../runtime";
import type { ListenerHandle } from "./appFacility";

type Registration = Promise<ListenerHandle> | ListenerHandle;
type PermissionAnswer = { receive?: unknown };

/** A notification the user acted on; `data.url` is the address it opens. */
export interface PushAction {
  notification?: { data?: { url?: unknown } };
}

export interface MobilePushFacility {
  checkPermissions(): Promise<PermissionAnswer>;
  requestPermissions(): Promise<PermissionAnswer>;
  /** Asks the platform for a push token; it arrives through the "registration" event (again when it changes). */
  register(): Promise<void>;
  addListener(event: "registration", handler: (token: { value?: unknown }) => void): Registration;
  addListener(event: "registrationError", handler: (error: unknown) => void): Registration;
  addListener(event: "pushNotificationActionPerformed", handler: (action: PushAction) => void): Registration;
  /** The action of the notification that launched the application, once; later calls give nothing. */
  takeLaunchAction?(): Promise<PushAction | null | undefined>;
}

/** The facility, or null outside the mobile shell or when the shell lacks it. */
export function mobilePushFacility(): MobilePushFacility | null {
  const bridge = getMobileShellBridge() as { Plugins?: Record<string, unknown> } | undefined;
  const plugin = bridge?.Plugins?.PushNotifications as Partial<MobilePushFacility> | undefined;
  return plugin && typeof plugin.addListener === "function" && typeof plugin.register === "function"
    ? (plugin as MobilePushFacility)
    : null;
}

/** The platform name the service knows the device by. */
export function mobilePlatform(): "android" | "ios" {
  try {
    return getMobileShellBridge()?.getPlatform?.() === "ios" ? "ios" : "android";
  } catch {
    return "android";
  }
}
