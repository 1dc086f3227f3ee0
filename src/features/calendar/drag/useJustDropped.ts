/** A marker set at a drop and cleared 250 ms later (unless replaced), bridging the release and its click. */
import { useCallback, useEffect, useRef } from "react";
import { JUST_DROPPED_MS } from "./dragThreshold";

export function useJustDropped<Key>() {
  const marker = useRef<Key | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const mark = useCallback((key: Key) => {
    if (timer.current !== null) clearTimeout(timer.current);
    marker.current = key;
    timer.current = setTimeout(() => {
      marker.current = null;
      timer.current = null;
    }, JUST_DROPPED_MS);
  }, []);
  const matches = useCallback((key: Key) => marker.current !== null && marker.current === key, []);
  const isSet = useCallback(() => marker.current !== null, []);
  return { mark, matches, isSet };
}
