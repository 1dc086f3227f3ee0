import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { cardRows } from "./cardRows";
import { useIdKey, useListKey } from "./listKeys";

describe("a windowed list's keys", () => {
  it("stay the same function while the list does, and follow a new list", () => {
    const first = [{ id: 7 }, { id: 9 }];
    const { result, rerender } = renderHook(({ list }) => useIdKey(list), { initialProps: { list: first } });
    const keyOfFirst = result.current;
    rerender({ list: first });
    expect(result.current).toBe(keyOfFirst);

    rerender({ list: [{ id: 9 }, { id: 7 }] });
    expect(result.current).not.toBe(keyOfFirst);
    expect([0, 1].map(result.current)).toEqual([9, 7]);
  });

  it("read the named field", () => {
    const { result } = renderHook(() => useListKey([{ key: "a:1" }, { key: "b:2" }], "key"));
    expect(result.current(1)).toBe("b:2");
  });

  it.each([
    [1, [[1], [2], [3]], ["1", "2", "3"]],
    [2, [[1, 2], [3]], ["1:2", "3"]],
  ])("lay cards out %i to a row, each row keyed by its cards", (columns, rows, keys) => {
    const laid = cardRows([{ id: 1 }, { id: 2 }, { id: 3 }], columns);
    expect(laid.rows.map((row) => row.map((card) => card.id))).toEqual(rows);
    expect(rows.map((_, index) => laid.rowKey(index))).toEqual(keys);
  });
});
