// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { collector } from "@/test/fullCollection";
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

  it("keeps a result while its arguments live, though no caller holds it, and lets the arguments go", async () => {
    const collect = collector();
    // Counted by hand: a mock would hold every argument and result it saw.
    let derived = 0;
    const remembered = weakMemo((list: typeof items, scope: number | "all") => {
      derived += 1;
      return inScope(list, scope);
    });
    const held: { list: typeof items | null } = { list: [...items] };
    const listGone = new WeakRef(held.list as typeof items);
    remembered(held.list as typeof items, 2);
    await collect();
    // The caller dropped the result; the list lives on, so its result does too.
    expect(remembered(held.list as typeof items, 2)).toEqual([items[0]]);
    expect(derived).toBe(1);

    held.list = null;
    await collect();
    expect(listGone.deref()).toBeUndefined();
  });
});
