/**
 * Whether an element is within a window's height of the visible part of the
 * page. A crowded month holds hundreds of multi-day bars, most of them in rows
 * below the fold: a week row draws its bars once it comes that near, and keeps
 * them. The first look waits until `ready` (the row holds its items and so its
 * height), and happens before the paint, so a row in sight never shows without
 * its bars. Where the platform cannot tell (no IntersectionObserver), it is near.
 */
import { useLayoutEffect, useState, type RefObject } from "react";

const canObserve = () => typeof IntersectionObserver === "function";

export function useNearViewport(ref: RefObject<Element | null>, ready: boolean): boolean {
  const [near, setNear] = useState(() => !canObserve());
  useLayoutEffect(() => {
    const element = ref.current;
    if (near || !ready || !element || !canObserve()) return;
    const box = element.getBoundingClientRect();
    const reach = window.innerHeight;
    if (box.bottom >= -reach && box.top <= 2 * reach) {
      setNear(true);
      return;
    }
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && setNear(true), {
      rootMargin: "100% 0px",
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, near, ready]);
  return near;
}
