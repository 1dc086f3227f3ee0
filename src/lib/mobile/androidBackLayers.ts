// The Android back button closes the newest open menu, panel or dialog first. Components
// register "back layers" while open; outside the Android shell nothing reads the stack.
import { useEffect, useRef } from "react";

interface BackLayer {
  id: symbol;
  dismiss?: () => void;
}

const layers: BackLayer[] = [];

export function pushAndroidBackLayer(dismiss: () => void, swallow = false): () => void {
  const layer: BackLayer = { id: Symbol("android-back-layer"), dismiss: swallow ? undefined : dismiss };
  layers.push(layer);
  return () => {
    const index = layers.findIndex((entry) => entry.id === layer.id);
    if (index >= 0) layers.splice(index, 1);
  };
}

/** Gives the press to the newest layer; false when no layer is open. */
export function dismissTopAndroidBackLayer(): boolean {
  const top = layers[layers.length - 1];
  if (!top) return false;
  top.dismiss?.();
  return true;
}

/** Holds one back layer while `active`; a null handler swallows the press. */
export function useAndroidBackLayer(active: boolean, onBack: (() => void) | null): void {
  const handler = useRef(onBack);
  handler.current = onBack;
  const swallow = onBack === null;
  useEffect(() => {
    if (!active) return undefined;
    return pushAndroidBackLayer(() => handler.current?.(), swallow);
  }, [active, swallow]);
}

export function androidBackLayerCount(): number {
  return layers.length;
}
