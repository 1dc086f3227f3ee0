/**
 * The mobile shell's application-state event (foreground / background), as far
 * as the page uses it. Outside the mobile shell nothing is registered.
 */
import { getMobileShellBridge } from "../../lib/runtime";

interface AppStatePlugin {
  addListener(
    event: "appStateChange",
    handler: (state: { isActive: boolean }) => void,
  ): Promise<{ remove(): unknown }> | { remove(): unknown };
}

function appPlugin(): AppStatePlugin | null {
  const bridge = getMobileShellBridge() as { Plugins?: Record<string, unknown> } | undefined;
  const plugin = bridge?.Plugins?.App as Partial<AppStatePlugin> | undefined;
  return plugin && typeof plugin.addListener === "function" ? (plugin as AppStatePlugin) : null;
}

/**
 * Calls `onChange` with whether the application is active after every change.
 * Resolves with the function that removes the listener (a no-op when the shell
 * offers no application plugin).
 */
export async function listenToAppState(onChange: (isActive: boolean) => void): Promise<() => void> {
  const plugin = appPlugin();
  if (!plugin) return () => undefined;
  const registration = await plugin.addListener("appStateChange", (state) => onChange(Boolean(state?.isActive)));
  return () => {
    void registration.remove();
  };
}
