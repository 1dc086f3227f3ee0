// @vitest-environment node
import { describe, expect, it } from "vitest";
import { mapInBatches } from "./mapInBatches";

describe("mapInBatches", () => {
  it.each([
    { size: 0, limit: 4 },
    { size: 3, limit: 8 },
    { size: 25, limit: 6 },
  ])("keeps $size answers in order with at most $limit in flight", async ({ size, limit }) => {
    let inFlight = 0;
    let most = 0;
    const items = Array.from({ length: size }, (_, index) => index);
    const answers = await mapInBatches(items, limit, async (item) => {
      inFlight += 1;
      most = Math.max(most, inFlight);
      // Later items answer sooner, so order is not kept by accident.
      await new Promise((resolve) => setTimeout(resolve, (size - item) % 4));
      inFlight -= 1;
      return item * 10;
    });
    expect(answers).toEqual(items.map((item) => item * 10));
    expect(most).toBeLessThanOrEqual(Math.max(1, Math.min(limit, size)));
  });

  it("stops with the first failure", async () => {
    await expect(
      mapInBatches([1, 2, 3], 2, async (item) => {
        if (item === 2) throw new Error("read failed");
        return item;
      }),
    ).rejects.toThrow("read failed");
  });
});
