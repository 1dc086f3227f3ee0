/**
 * The mobile shell's application facility (back button, opened app addresses,
 * launch address, exit, foreground changes). It is read from the shell's plugin
 * table on first use and is absent everywhere else.
 */
import { getMobileShellBridge } from "../runtime";

export interface ListenerHandle {
  remove(): unknown;
}

type Registration = Promise<ListenerHandle> | ListenerHandle;

export interface MobileAppFacility {
  addListener(event: "backButton", handler: () => void): Registration;
  addListener(event: "appUrlOpen", handler: (event: { url?: unknown }) => void): Registration;
  addListener(event: "appStateChange", handler: (event: { isActive?: unknown }) => void): Registration;
  getLaunchUrl(): Promise<{ url?: unknown } | undefined | null> | { url?: unknown } | undefined | null;
  exitApp(): unknown;
}

/** The facility, or null outside the mobile shell or when the shell lacks it. */
export function mobileAppFacility(): MobileAppFacility | null {
  const bridge = getMobileShellBridge() as { Plugins?: Record<string, unknown> } | undefined;
  const plugin = bridge?.Plugins?.App as Partial<MobileAppFacility> | undefined;
  return plugin && typeof plugin.addListener === "function" ? (plugin as MobileAppFacility) : null;
}
