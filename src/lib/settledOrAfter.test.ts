import { settledOrAfter } from "./settledOrAfter";

describe("settledOrAfter", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  /** Waits on a promise settled by `outcome` 10 ms in (or never, without one); whether the wait is over at 11 and at 100 ms. */
  async function waitOn(outcome?: "answered" | "failed") {
    const waited = new Promise<void>((resolve, reject) => {
      if (outcome) setTimeout(() => (outcome === "answered" ? resolve() : reject(new Error("refused"))), 10);
    });
    let settled = false;
    void settledOrAfter(waited, 100).then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(11);
    const early = settled;
    await vi.advanceTimersByTimeAsync(89);
    return [early, settled];
  }

  it.each([
    ["once the promise is answered", "answered", [true, true]],
    ["once the promise fails, without rejecting itself", "failed", [true, true]],
    ["at the limit when the promise takes longer", undefined, [false, true]],
  ] as const)("settles %s", async (_case, outcome, expected) => {
    expect(await waitOn(outcome)).toEqual(expected);
  });
});
