// @vitest-environment node
import {
  capturePunchLocation,
  checkedPosition,
  locationErrorOf,
  POSITION_TIMEOUT_MS,
  type LocationRuntime,
} from "./punchLocation";

const POSITION = { latitude: 39.74, longitude: -104.99, accuracy_meters: 12 };

/** A runtime where every source answers, each recording that it was asked. */
function runtime(flags: { mobile?: boolean; desktop?: boolean; desktopClient?: boolean; geolocation?: Geolocation | undefined }) {
  const asked: string[] = [];
  const warnings: unknown[][] = [];
  const fake: LocationRuntime = {
    isMobileShell: () => flags.mobile ?? false,
    isDesktopShell: () => flags.desktop ?? false,
    desktopClientFlag: () => flags.desktopClient ?? false,
    mobileLocation: () => ({ getCurrentPosition: async () => (asked.push("mobile"), POSITION) }),
    invokeNative: async (command) => (asked.push(command), POSITION),
    geolocation: () =>
      "geolocation" in flags
        ? flags.geolocation
        : geolocationAnswering({ coords: { latitude: 1, longitude: 2, accuracy: 3 } }, asked),
    warn: (...values) => warnings.push(values),
  };
  return { fake, asked, warnings };
}

function geolocationAnswering(
  answer: { coords: { latitude: number; longitude: number; accuracy: number } } | { code: number },
  asked: string[] = [],
  options: PositionOptions[] = [],
): Geolocation {
  return {
    getCurrentPosition: (success: PositionCallback, failure?: PositionErrorCallback | null, given?: PositionOptions) => {
      asked.push("web");
      options.push(given!);
      if ("coords" in answer) success(answer as unknown as GeolocationPosition);
      else failure?.(answer as GeolocationPositionError);
    },
  } as unknown as Geolocation;
}

describe("capturePunchLocation source", () => {
  it.each([
    ["the mobile shell's plugin", { mobile: true, desktop: true }, ["mobile"]],
    ["the native command in a desktop shell without the client flag", { desktop: true }, ["native_location_current"]],
    ["the web view in the desktop client", { desktop: true, desktopClient: true }, ["web"]],
    ["the web view in a browser", {}, ["web"]],
  ])("asks %s", async (_name, flags, asked) => {
    const { fake, asked: seen } = runtime(flags);
    await capturePunchLocation(fake);
    expect(seen).toEqual(asked);
  });

  it("asks the web view once, precisely, fresh and with a 15 s limit, and maps its answer", async () => {
    const options: PositionOptions[] = [];
    const geolocation = geolocationAnswering({ coords: { latitude: 39.7, longitude: -105, accuracy: 20 } }, [], options);
    const { fake } = runtime({ desktop: true, desktopClient: true, geolocation });
    expect(await capturePunchLocation(fake)).toEqual({ location: { latitude: 39.7, longitude: -105, accuracy_meters: 20 } });
    expect(options).toEqual([{ enableHighAccuracy: true, maximumAge: 0, timeout: POSITION_TIMEOUT_MS }]);
    expect(POSITION_TIMEOUT_MS).toBe(15000);
  });

  it.each([
    ["permission refused", { code: 1 }, "denied"],
    ["timed out", { code: 3 }, "timeout"],
    ["position unavailable", { code: 2 }, "unavailable"],
  ])("turns a geolocation error (%s) into the punch's reason", async (_name, error, reason) => {
    const { fake } = runtime({ geolocation: geolocationAnswering(error) });
    expect(await capturePunchLocation(fake)).toEqual({ location: null, location_error: reason });
  });

  it("gives unavailable without a geolocation facility", async () => {
    const { fake } = runtime({ geolocation: undefined });
    expect(await capturePunchLocation(fake)).toEqual({ location: null, location_error: "unavailable" });
  });

  it("warns about a native error answer and passes its reason on", async () => {
    const { fake, warnings } = runtime({ desktop: true });
    fake.invokeNative = async () => ({ error: "denied" });
    expect(await capturePunchLocation(fake)).toEqual({ location: null, location_error: "denied" });
    expect(warnings).toEqual([["VELMORA punch location:", "denied", "native_error"]]);
    fake.invokeNative = async () => Promise.reject("unavailable");
    expect(await capturePunchLocation(fake)).toEqual({ location: null, location_error: "unavailable" });
  });
});

describe("position check and reasons", () => {
  it.each([
    [POSITION, true],
    [{ latitude: 90, longitude: -180, accuracy_meters: 0 }, true],
    [{ latitude: 91, longitude: 0, accuracy_meters: 5 }, false],
    [{ latitude: 0, longitude: 180.5, accuracy_meters: 5 }, false],
    [{ latitude: 0, longitude: 0, accuracy_meters: -1 }, false],
    [{ latitude: Number.NaN, longitude: 0, accuracy_meters: 1 }, false],
    [{ latitude: 0, longitude: Infinity, accuracy_meters: 1 }, false],
    [{ latitude: "39", longitude: 0, accuracy_meters: 1 }, false],
    [{ latitude: 0, longitude: 0 }, false],
    [null, false],
  ])("%j passes: %s", (value, passes) => {
    expect(checkedPosition(value) !== null).toBe(passes);
  });

  it("sends a position that fails the check as unavailable", async () => {
    const { fake } = runtime({ mobile: true });
    fake.mobileLocation = () => ({ getCurrentPosition: async () => ({ latitude: 91, longitude: 0, accuracy_meters: 5 }) });
    expect(await capturePunchLocation(fake)).toEqual({ location: null, location_error: "unavailable" });
  });

  it.each([
    ["denied", "denied"],
    [new Error("timeout"), "timeout"],
    ["Denied", "unavailable"],
    [new Error("Location services are off"), "unavailable"],
    [undefined, "unavailable"],
    [{ message: "denied" }, "unavailable"],
  ])("reason of %j is %s", (failure, reason) => {
    expect(locationErrorOf(failure)).toBe(reason);
  });
});
