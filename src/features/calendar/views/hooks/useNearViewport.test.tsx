import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNearViewport } from "./useNearViewport";

let observed: { callback: IntersectionObserverCallback; element: Element | null }[] = [];

class FakeObserver {
  private entry: { callback: IntersectionObserverCallback; element: Element | null };
  constructor(callback: IntersectionObserverCallback) {
    this.entry = { callback, element: null };
    observed.push(this.entry);
  }
  observe(element: Element) {
    this.entry.element = element;
  }
  disconnect() {
    observed = observed.filter((entry) => entry !== this.entry);
  }
}

function cross(isIntersecting: boolean) {
  for (const { callback, element } of observed) {
    callback([{ isIntersecting, target: element } as unknown as IntersectionObserverEntry], {} as IntersectionObserver);
  }
}

describe("useNearViewport", () => {
  const element = document.createElement("div");
  const ref = { current: element };
  let layoutRead: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    observed = [];
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    vi.spyOn(window, "innerHeight", "get").mockReturnValue(800);
    layoutRead = vi.spyOn(element, "getBoundingClientRect");
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it.each([
    { leastTop: 0, scrollY: 0, near: true },
    { leastTop: 1600, scrollY: 0, near: true },
    { leastTop: 1601, scrollY: 0, near: false },
    { leastTop: 2400, scrollY: 900, near: true },
  ])(
    "a row at least $leastTop px down with the page scrolled by $scrollY is near at once: $near",
    ({ leastTop, scrollY, near }) => {
      vi.spyOn(window, "scrollY", "get").mockReturnValue(scrollY);
      const { result } = renderHook(() => useNearViewport(ref, true, leastTop));
      expect(result.current).toBe(near);
      expect(observed).toHaveLength(near ? 0 : 1);
      expect(layoutRead).not.toHaveBeenCalled();
    },
  );

  it("waits for its items, then for the observer when beyond reach, and stays near once it was", () => {
    vi.spyOn(window, "scrollY", "get").mockReturnValue(0);
    const { result, rerender } = renderHook(({ ready }) => useNearViewport(ref, ready, 5000), { initialProps: { ready: false } });
    expect(result.current).toBe(false);
    expect(observed).toHaveLength(0);
    rerender({ ready: true });
    expect(observed).toHaveLength(1);
    act(() => cross(false));
    expect(result.current).toBe(false);
    act(() => cross(true));
    expect(result.current).toBe(true);
    expect(observed).toHaveLength(0);
    act(() => cross(false));
    expect(result.current).toBe(true);
  });
});
