/**
 * The pointer drag of a component: at most one at a time (a new press replaces
 * the drag under way), and none outlives the component, so leaving a page
 * mid-drag gives the body its styles back and removes the window listeners.
 */
import { useEffect, useMemo, useRef } from "react";
import { startPointerDrag, type PointerDrag, type PointerDragOptions, type PointerPress } from "./pointerDrag";

export function usePointerDrag() {
  const current = useRef<PointerDrag | null>(null);

  useEffect(() => () => current.current?.cancel(), []);

  return useMemo(() => {
    const cancel = () => current.current?.cancel();
    return {
      /** Starts following the press (null for a press with another button than the primary one). */
      start(press: PointerPress, options: PointerDragOptions): PointerDrag | null {
        cancel();
        const drag = startPointerDrag(press, {
          ...options,
          onEnd(outcome) {
            if (current.current === drag) current.current = null;
            options.onEnd?.(outcome);
          },
        });
        current.current = drag;
        return drag;
      },
      cancel,
      isActive: () => current.current !== null,
    };
  }, []);
}
