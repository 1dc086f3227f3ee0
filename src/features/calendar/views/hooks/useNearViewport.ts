/**
 * Whether an element is within a window's height of the visible part of the
 * page. A crowded month holds hundreds of multi-day bars, most of them in rows
 * below the fold: a week row draws its bars once it comes that near, and keeps
 * them. The first look waits until `ready` (the row holds its items) and happens
 * before the paint, so a row in sight never shows without its bars. It reads no
 * layout (which would lay the page out once more before its first drawing): the
 * caller gives the least distance of the element's top from the top of the page,
 * which can only place it nearer than it is, and only an element beyond reach
 * even then waits for the observer. Where the platform cannot tell (no
 * IntersectionObserver), it is near.
 */
import { useLayoutEffect, useState, type RefObject } from "react";

const canObserve = () => typeof IntersectionObserver === "function";

export function useNearViewport(ref: RefObject<Element | null>, ready: boolean, leastTop: number): boolean {
  const [near, setNear] = useState(() => !canObserve());
  useLayoutEffect(() => {
    const element = ref.current;
    if (near || !ready || !element || !canObserve()) return;
    // window.scrollY lays nothing out while the page is at its top.
    if (leastTop - window.scrollY <= 2 * window.innerHeight) {
      setNear(true);
      return;
    }
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && setNear(true), {
      rootMargin: "100% 0px",
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, near, ready, leastTop]);
  return near;
}
