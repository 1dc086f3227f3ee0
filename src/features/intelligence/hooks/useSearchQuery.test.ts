import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SEARCH_PAUSE_MS, useSearchQuery } from "./useSearchQuery";

describe("search pause", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("takes the trimmed text 220 ms after the last change, each change restarting the pause", () => {
    const { result, rerender } = renderHook(({ text }) => useSearchQuery(text), { initialProps: { text: "" } });
    rerender({ text: " kit" });
    act(() => vi.advanceTimersByTime(100));
    rerender({ text: " kitchen " });
    act(() => vi.advanceTimersByTime(SEARCH_PAUSE_MS - 1));
    expect(result.current).toBe("");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).toBe("kitchen");
    rerender({ text: "   " });
    act(() => vi.advanceTimersByTime(SEARCH_PAUSE_MS));
    expect(result.current).toBe("");
  });
});
