import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import {
  androidBackLayerCount,
  dismissTopAndroidBackLayer,
  pushAndroidBackLayer,
  useAndroidBackLayer,
} from "./androidBackLayers";

describe("back layers", () => {
  it("gives the press to the newest layer, and removing twice does nothing", () => {
    const older = vi.fn();
    const newer = vi.fn();
    const removeOlder = pushAndroidBackLayer(older);
    const removeNewer = pushAndroidBackLayer(newer);
    expect(dismissTopAndroidBackLayer()).toBe(true);
    expect(newer).toHaveBeenCalledTimes(1);
    removeNewer();
    removeNewer();
    expect(dismissTopAndroidBackLayer()).toBe(true);
    expect(older).toHaveBeenCalledTimes(1);
    removeOlder();
    expect(dismissTopAndroidBackLayer()).toBe(false);
  });

  it("holds a layer only while active and calls the latest handler", () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender, unmount } = renderHook(({ active, handler }) => useAndroidBackLayer(active, handler), {
      initialProps: { active: false, handler: first as (() => void) | null },
    });
    expect(androidBackLayerCount()).toBe(0);
    rerender({ active: true, handler: first });
    rerender({ active: true, handler: second });
    expect(androidBackLayerCount()).toBe(1);
    dismissTopAndroidBackLayer();
    expect(second).toHaveBeenCalledTimes(1);
    expect(first).not.toHaveBeenCalled();
    rerender({ active: true, handler: null });
    expect(dismissTopAndroidBackLayer()).toBe(true);
    expect(second).toHaveBeenCalledTimes(1);
    unmount();
    expect(androidBackLayerCount()).toBe(0);
  });
});
