/**
 * The device position taken at each punch. The first source that applies is
 * asked once: the mobile shell's location plugin, the desktop shell's native
 * command (only where the desktop client's flag is not set), else the web
 * view's geolocation. A failed capture never stops a punch: it becomes the
 * punch's `location_error`.
 */
import { invoke } from "@/lib/desktop/bridge";
import { getMobileShellBridge, isDesktopShellRuntime, isMobileShellRuntime } from "@/lib/runtime";
import type { LocationError, PunchLocation, PunchLocationFields } from "@/records/timekeeping";

export const POSITION_TIMEOUT_MS = 15_000;
const GEOLOCATION_OPTIONS: PositionOptions = { enableHighAccuracy: true, maximumAge: 0, timeout: POSITION_TIMEOUT_MS };

declare global {
  interface Window {
    __VELMORA_WINDOWS_DESKTOP__?: boolean;
  }
}

interface NativeLocationPlugin {
  getCurrentPosition(): Promise<unknown>;
}

/** The host facilities a capture may use; tests pass their own. */
export interface LocationRuntime {
  isMobileShell(): boolean;
  isDesktopShell(): boolean;
  desktopClientFlag(): boolean;
  mobileLocation(): NativeLocationPlugin | undefined;
  invokeNative(command: string): Promise<unknown>;
  geolocation(): Geolocation | undefined;
  warn(...values: unknown[]): void;
}

export const browserLocationRuntime: LocationRuntime = {
  isMobileShell: isMobileShellRuntime,
  isDesktopShell: isDesktopShellRuntime,
  desktopClientFlag: () => window.__VELMORA_WINDOWS_DESKTOP__ === true,
  mobileLocation: () =>
    (getMobileShellBridge() as { Plugins?: { NativeLocation?: NativeLocationPlugin } } | undefined)?.Plugins?.NativeLocation,
  invokeNative: (command) => invoke(command),
  geolocation: () => (typeof navigator === "undefined" ? undefined : navigator.geolocation),
  warn: (...values) => console.warn(...values),
};

/** The position when all three figures are finite and in range, else null. */
export function checkedPosition(value: unknown): PunchLocation | null {
  if (typeof value !== "object" || value === null) return null;
  const { latitude, longitude, accuracy_meters: accuracy } = value as Record<string, unknown>;
  if (typeof latitude !== "number" || typeof longitude !== "number" || typeof accuracy !== "number") return null;
  if (![latitude, longitude, accuracy].every(Number.isFinite)) return null;
  if (Math.abs(latitude) > 90 || Math.abs(longitude) > 180 || accuracy < 0) return null;
  return value as PunchLocation;
}

/** A failure's reason as a punch carries it: "denied" and "timeout" stay, anything else is "unavailable". */
export function locationErrorOf(failure: unknown): LocationError {
  const reason = typeof failure === "string" ? failure : failure instanceof Error ? failure.message : "";
  return reason === "denied" || reason === "timeout" ? reason : "unavailable";
}

function webPosition(geolocation: Geolocation | undefined): Promise<unknown> {
  if (!geolocation) return Promise.reject(new Error("unavailable"));
  return new Promise((resolve, reject) => {
    geolocation.getCurrentPosition(
      (position) =>
        resolve({
          latitude: position.coords.latitude,
          longitude: position.coords.longitude,
          accuracy_meters: position.coords.accuracy,
        }),
      (error) => reject(new Error(error.code === 1 ? "denied" : error.code === 3 ? "timeout" : "unavailable")),
      GEOLOCATION_OPTIONS,
    );
  });
}

async function nativePosition(runtime: LocationRuntime): Promise<unknown> {
  const answer = await runtime.invokeNative("native_location_current");
  if (typeof answer === "object" && answer !== null && "error" in answer) {
    const { error, diagnostic } = answer as { error: unknown; diagnostic?: unknown };
    runtime.warn("VELMORA punch location:", error, diagnostic ?? "native_error");
    throw new Error(String(error));
  }
  return answer;
}

function askSource(runtime: LocationRuntime): Promise<unknown> {
  if (runtime.isMobileShell()) {
    const plugin = runtime.mobileLocation();
    return plugin ? plugin.getCurrentPosition() : Promise.reject(new Error("unavailable"));
  }
  if (runtime.isDesktopShell() && !runtime.desktopClientFlag()) return nativePosition(runtime);
  return webPosition(runtime.geolocation());
}

/** The location fields of a punch: the checked position, or null with the failure's reason. */
export async function capturePunchLocation(runtime: LocationRuntime = browserLocationRuntime): Promise<PunchLocationFields> {
  try {
    const position = checkedPosition(await askSource(runtime));
    if (!position) throw new Error("unavailable");
    return { location: position };
  } catch (failure) {
    return { location: null, location_error: locationErrorOf(failure) };
  }
}
