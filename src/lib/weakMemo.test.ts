import { describe, expect, it, vi } from "vitest";
import { weakMemo } from "./weakMemo";

describe("weakMemo", () => {
  const items = [
    { id: 1, scope: 2 },
    { id: 2, scope: 3 },
  ];
  const inScope = (list: typeof items, scope: number | "all") => list.filter((item) => scope === "all" || item.scope === scope);

  it("derives once for the same arguments, again for any other", () => {
    const derive = vi.fn(inScope);
    const remembered = weakMemo(derive);
    const first = remembered(items, 2);
    expect(remembered(items, 2)).toBe(first);
    expect(first).toEqual([items[0]]);
    expect(derive).toHaveBeenCalledTimes(1);

    // Another scope, then the first again: each is kept beside the other.
    expect(remembered(items, "all")).toEqual(items);
    expect(remembered(items, 2)).toBe(first);
    // An equal list that is another object is another argument.
    expect(remembered([...items], 2)).not.toBe(first);
    expect(derive).toHaveBeenCalledTimes(3);
  });

  it("derives again once its result was let go", () => {
    const derive = vi.fn(inScope);
    const remembered = weakMemo(derive);
    const deref = vi.spyOn(WeakRef.prototype, "deref").mockReturnValue(undefined);
    try {
      remembered(items, 2);
      remembered(items, 2);
    } finally {
      deref.mockRestore();
    }
    expect(derive).toHaveBeenCalledTimes(2);
  });
});
