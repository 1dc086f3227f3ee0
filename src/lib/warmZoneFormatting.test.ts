import { resetZoneFormattingWarmUp, warmZoneFormattingWhenIdle } from "./warmZoneFormatting";

describe("warmZoneFormattingWhenIdle", () => {
  const RealFormat = Intl.DateTimeFormat;
  let zones: Array<string | undefined>;
  beforeEach(() => {
    resetZoneFormattingWarmUp();
    zones = [];
    vi.spyOn(Intl, "DateTimeFormat").mockImplementation(function (locale?: string, options?: Intl.DateTimeFormatOptions) {
      zones.push(options?.timeZone);
      return new RealFormat(locale, options);
    } as never);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("formats a date in the zone only once the page is idle, and only the first time it is asked", () => {
    const idle: IdleRequestCallback[] = [];
    vi.stubGlobal("requestIdleCallback", (callback: IdleRequestCallback) => idle.push(callback));
    warmZoneFormattingWhenIdle("Pacific/Chatham");
    warmZoneFormattingWhenIdle("Europe/Oslo");
    expect(zones).toEqual([]);
    expect(idle).toHaveLength(1);
    idle[0]({ didTimeout: false, timeRemaining: () => 10 });
    expect(zones).toContain("Pacific/Chatham");
    expect(zones).not.toContain("Europe/Oslo");
  });

  it("waits for the next task where the page has no idle callbacks, and swallows an unknown zone", () => {
    // Only the timers: faking everything also swaps the global Intl for the
    // clock's own, which would go past the spy on the date formatter.
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("requestIdleCallback", undefined);
    warmZoneFormattingWhenIdle("Nowhere/Atlantis");
    expect(zones).toEqual([]);
    expect(() => vi.runAllTimers()).not.toThrow();
    expect(zones.length).toBeGreaterThan(0);
  });
});
