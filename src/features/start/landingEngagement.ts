/**
 * How the landing page is seen: engaged time (visible, focused, on /start),
 * scroll depth, and which sections and calls to action stayed on screen for a
 * second. Each milestone is reported once per page instance; sends ignore
 * failures.
 */
import { sendAnalyticsEvent } from "@/lib/analytics";

export const ENGAGED_MILESTONES_SECONDS = [5, 15, 30, 60] as const;
export const SCROLL_MILESTONES_PERCENT = [25, 50, 75, 90] as const;
export const ENGAGED_SAMPLE_MS = 250;
export const SEEN_DWELL_MS = 1_000;

export const WATCHED_SECTIONS: readonly [string, string][] = [
  ["product_story", ".start-product-story"],
  ["promise", ".start-promise"],
  ["owner_story", ".start-owner"],
  ["faq", ".start-faq"],
  ["final", ".start-final"],
];

// The boot serves the landing page with trailing slashes too ("/start/").
function isLandingPath(pathname: string): boolean {
  return pathname.replace(/\/+$/, "") === "/start";
}

function send(type: string, properties: Record<string, unknown>): void {
  void sendAnalyticsEvent(type, properties).catch(() => undefined);
}

/** Visible enough to count as seen: half of the element, or half of the viewport for a tall one. */
export function isSufficientlyVisible(entry: IntersectionObserverEntry): boolean {
  if (!entry.isIntersecting || entry.intersectionRect.width <= 0) return false;
  const rootHeight = entry.rootBounds?.height ?? window.innerHeight;
  return entry.intersectionRect.height >= Math.min(entry.boundingClientRect.height, rootHeight) / 2;
}

export function scrollDepthPercent(): number {
  const viewport = window.innerHeight;
  const height = Math.max(document.documentElement.scrollHeight, document.body?.scrollHeight ?? 0, viewport);
  if (height <= 0) return 100;
  return Math.min(100, ((window.scrollY + viewport) / height) * 100);
}

/** Watches elements and reports each key once after it stayed visible for a second. */
function watchSeen(targets: [string, Element][], report: (key: string) => void): () => void {
  if (typeof IntersectionObserver !== "function" || targets.length === 0) return () => undefined;
  const keyOf = new Map(targets.map(([key, element]) => [element, key]));
  const timers = new Map<Element, ReturnType<typeof setTimeout>>();
  const reported = new Set<string>();
  const observer = new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        const key = keyOf.get(entry.target);
        if (key === undefined || reported.has(key)) continue;
        if (isSufficientlyVisible(entry)) {
          if (timers.has(entry.target)) continue;
          const target = entry.target;
          timers.set(
            target,
            setTimeout(() => {
              timers.delete(target);
              reported.add(key);
              observer.unobserve(target);
              report(key);
            }, SEEN_DWELL_MS),
          );
        } else {
          clearTimeout(timers.get(entry.target));
          timers.delete(entry.target);
        }
      }
    },
    { threshold: [0, 0.5] },
  );
  for (const [, element] of targets) observer.observe(element);
  return () => {
    observer.disconnect();
    for (const timer of timers.values()) clearTimeout(timer);
    timers.clear();
  };
}

export function trackLandingEngagement(root: ParentNode = document): () => void {
  // Engaged time.
  let engagedMs = 0;
  let sampleStart = Date.now();
  const engagedReached = new Set<number>();
  const sample = () => {
    const now = Date.now();
    const counting = document.visibilityState === "visible" && document.hasFocus() && isLandingPath(window.location.pathname);
    if (counting) engagedMs += Math.max(0, now - sampleStart);
    sampleStart = now;
    for (const seconds of ENGAGED_MILESTONES_SECONDS) {
      if (engagedMs >= seconds * 1000 && !engagedReached.has(seconds)) {
        engagedReached.add(seconds);
        send("start_engaged_milestone", { threshold_seconds: seconds });
      }
    }
  };
  const restartSample = () => {
    sampleStart = Date.now();
  };
  const sampler = setInterval(sample, ENGAGED_SAMPLE_MS);
  document.addEventListener("visibilitychange", restartSample);
  window.addEventListener("focus", restartSample);
  window.addEventListener("blur", restartSample);

  // Scroll depth, at most once per animation frame.
  const scrollReached = new Set<number>();
  let frame: number | null = null;
  const measureScroll = () => {
    frame = null;
    const depth = scrollDepthPercent();
    for (const percent of SCROLL_MILESTONES_PERCENT) {
      if (depth >= percent && !scrollReached.has(percent)) {
        scrollReached.add(percent);
        send("start_scroll_milestone", { percent });
      }
    }
  };
  const scheduleScroll = () => {
    if (frame === null) frame = requestAnimationFrame(measureScroll);
  };
  window.addEventListener("scroll", scheduleScroll, { passive: true });
  window.addEventListener("resize", scheduleScroll);
  measureScroll();

  // Sections and calls to action seen.
  const sections: [string, Element][] = [];
  for (const [key, selector] of WATCHED_SECTIONS) {
    const element = root.querySelector(selector);
    if (!element) continue;
    element.setAttribute("data-start-section", key);
    sections.push([key, element]);
  }
  const stopSections = watchSeen(sections, (section) => send("start_section_viewed", { section }));
  const ctas: [string, Element][] = [...root.querySelectorAll("[data-start-cta-placement]")].map((element) => [
    element.getAttribute("data-start-cta-placement") ?? "",
    element,
  ]);
  const stopCtas = watchSeen(ctas, (placement) => send("start_cta_viewed", { placement }));

  return () => {
    // A milestone reached just before leaving still counts.
    sample();
    clearInterval(sampler);
    document.removeEventListener("visibilitychange", restartSample);
    window.removeEventListener("focus", restartSample);
    window.removeEventListener("blur", restartSample);
    window.removeEventListener("scroll", scheduleScroll);
    window.removeEventListener("resize", scheduleScroll);
    if (frame !== null) cancelAnimationFrame(frame);
    stopSections();
    stopCtas();
  };
}
