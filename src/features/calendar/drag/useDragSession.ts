/**
 * What the event and task pointer protocols share: the press being held (kept
 * both as state and in a ref that is current at once), whether it has moved
 * past the threshold, and window listeners that exist only while it is held.
 */
import { useCallback, useEffect, useRef, useState } from "react";

type WindowListeners = Partial<{ [Type in keyof WindowEventMap]: (event: WindowEventMap[Type]) => void }>;

export function useDragSession<State>(listeners: WindowListeners) {
  const [drag, setDrag] = useState<State | null>(null);
  const dragRef = useRef<State | null>(null);
  const moved = useRef(false);
  const latest = useRef(listeners);
  latest.current = listeners;

  const begin = useCallback((state: State) => {
    dragRef.current = state;
    moved.current = false;
    setDrag(state);
  }, []);
  const clear = useCallback(() => {
    moved.current = false;
    dragRef.current = null;
    setDrag(null);
  }, []);

  const active = drag !== null;
  const types = Object.keys(listeners).join(",");
  useEffect(() => {
    if (!active) return;
    const attached = types.split(",").map((type) => {
      const listener = (event: Event) => (latest.current[type as keyof WindowEventMap] as ((event: Event) => void) | undefined)?.(event);
      window.addEventListener(type, listener);
      return () => window.removeEventListener(type, listener);
    });
    return () => attached.forEach((detach) => detach());
  }, [active, types]);

  return { drag, dragRef, moved, begin, clear };
}
