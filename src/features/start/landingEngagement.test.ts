import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sendAnalyticsEvent } from "@/lib/analytics";
import { trackLandingEngagement } from "./landingEngagement";

vi.mock("@/lib/analytics", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/lib/analytics")>()),
  sendAnalyticsEvent: vi.fn(() => Promise.resolve({ accepted: true })),
}));

const sent = () => vi.mocked(sendAnalyticsEvent).mock.calls.map(([type, properties]) => [type, properties]);
const sentOf = (type: string) =>
  sent()
    .filter(([sentType]) => sentType === type)
    .map(([, properties]) => properties as Record<string, unknown>);

let visibility: DocumentVisibilityState = "visible";
let focused = true;

/** A controllable intersection observer: tests say what is visible. */
class FakeIntersectionObserver {
  static instances: FakeIntersectionObserver[] = [];
  observed = new Set<Element>();
  constructor(private readonly callback: IntersectionObserverCallback) {
    FakeIntersectionObserver.instances.push(this);
  }
  observe(element: Element) {
    this.observed.add(element);
  }
  unobserve(element: Element) {
    this.observed.delete(element);
  }
  disconnect() {
    this.observed.clear();
  }
  show(element: Element, visibleHeight: number, height = 400) {
    if (!this.observed.has(element)) return;
    const entry = {
      target: element,
      isIntersecting: visibleHeight > 0,
      intersectionRect: { width: visibleHeight > 0 ? 800 : 0, height: visibleHeight },
      boundingClientRect: { height },
      rootBounds: { height: 900 },
    } as unknown as IntersectionObserverEntry;
    this.callback([entry], this as unknown as IntersectionObserver);
  }
}

function showEverywhere(element: Element, visibleHeight: number) {
  for (const observer of FakeIntersectionObserver.instances) observer.show(element, visibleHeight);
}

function setPageHeight(height: number) {
  Object.defineProperty(document.documentElement, "scrollHeight", { configurable: true, value: height });
  Object.defineProperty(document.body, "scrollHeight", { configurable: true, value: height });
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(sendAnalyticsEvent).mockClear();
  visibility = "visible";
  focused = true;
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => visibility });
  vi.spyOn(document, "hasFocus").mockImplementation(() => focused);
  window.history.replaceState(null, "", "/start");
  Object.defineProperty(window, "innerHeight", { configurable: true, value: 900 });
  setPageHeight(5000);
  window.scrollY = 0;
  FakeIntersectionObserver.instances = [];
  vi.stubGlobal("IntersectionObserver", FakeIntersectionObserver);
  document.body.innerHTML = `
    <main>
      <section class="start-product-story"></section>
      <section class="start-promise"></section>
      <section class="start-faq"></section>
      <a data-start-cta-placement="hero"></a>
    </main>`;
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

describe("engaged time", () => {
  it("counts only visible, focused time on /start and reports each milestone once", () => {
    const stop = trackLandingEngagement();
    vi.advanceTimersByTime(4_000);
    // Another tab for a long while: not counted.
    visibility = "hidden";
    document.dispatchEvent(new Event("visibilitychange"));
    vi.advanceTimersByTime(120_000);
    visibility = "visible";
    document.dispatchEvent(new Event("visibilitychange"));
    // Another window: not counted either.
    focused = false;
    window.dispatchEvent(new Event("blur"));
    vi.advanceTimersByTime(60_000);
    focused = true;
    window.dispatchEvent(new Event("focus"));
    expect(sentOf("start_engaged_milestone")).toEqual([]);

    vi.advanceTimersByTime(1_000);
    expect(sentOf("start_engaged_milestone")).toEqual([{ threshold_seconds: 5 }]);
    vi.advanceTimersByTime(10_000);
    expect(sentOf("start_engaged_milestone")).toEqual([{ threshold_seconds: 5 }, { threshold_seconds: 15 }]);
    stop();
  });

  it("takes a last sample when stopped and then sends nothing more", () => {
    const stop = trackLandingEngagement();
    vi.advanceTimersByTime(4_900);
    vi.setSystemTime(Date.now() + 200);
    stop();
    expect(sentOf("start_engaged_milestone")).toEqual([{ threshold_seconds: 5 }]);
    vi.advanceTimersByTime(120_000);
    expect(sentOf("start_engaged_milestone")).toHaveLength(1);
  });

  it("counts time on /start/ as on /start", () => {
    window.history.replaceState(null, "", "/start/");
    const stop = trackLandingEngagement();
    vi.advanceTimersByTime(5_000);
    stop();
    expect(sentOf("start_engaged_milestone")).toEqual([{ threshold_seconds: 5 }]);
  });

  it("does not count time on another path", () => {
    window.history.replaceState(null, "", "/signup");
    const stop = trackLandingEngagement();
    vi.advanceTimersByTime(20_000);
    stop();
    expect(sentOf("start_engaged_milestone")).toEqual([]);
  });
});

describe("scroll depth", () => {
  it("reports all four milestones at once on a page shorter than the viewport", () => {
    setPageHeight(600);
    const stop = trackLandingEngagement();
    expect(sentOf("start_scroll_milestone")).toEqual([{ percent: 25 }, { percent: 50 }, { percent: 75 }, { percent: 90 }]);
    stop();
  });

  it("reports milestones as the visitor scrolls, once each", () => {
    setPageHeight(3600);
    const stop = trackLandingEngagement();
    expect(sentOf("start_scroll_milestone")).toEqual([{ percent: 25 }]);
    window.scrollY = 1000;
    window.dispatchEvent(new Event("scroll"));
    window.dispatchEvent(new Event("scroll"));
    vi.advanceTimersByTime(20);
    expect(sentOf("start_scroll_milestone")).toEqual([{ percent: 25 }, { percent: 50 }]);
    window.scrollY = 0;
    window.dispatchEvent(new Event("scroll"));
    window.scrollY = 2800;
    window.dispatchEvent(new Event("resize"));
    vi.advanceTimersByTime(20);
    expect(sentOf("start_scroll_milestone").map((properties) => properties?.percent)).toEqual([25, 50, 75, 90]);
    stop();
  });
});

describe("sections and calls to action seen", () => {
  it("reports a section after a second of sufficient visibility, once, and not one that scrolled past", () => {
    const stop = trackLandingEngagement();
    const story = document.querySelector(".start-product-story")!;
    const promise = document.querySelector(".start-promise")!;
    expect(story.getAttribute("data-start-section")).toBe("product_story");

    showEverywhere(promise, 300);
    vi.advanceTimersByTime(600);
    showEverywhere(promise, 50);
    vi.advanceTimersByTime(2_000);

    showEverywhere(story, 200);
    vi.advanceTimersByTime(1_000);
    showEverywhere(story, 0);
    showEverywhere(story, 300);
    vi.advanceTimersByTime(1_000);

    expect(sentOf("start_section_viewed")).toEqual([{ section: "product_story" }]);
    stop();
  });

  it("reports a call to action seen with its placement, and nothing pending after stop", () => {
    const stop = trackLandingEngagement();
    const cta = document.querySelector("[data-start-cta-placement]")!;
    showEverywhere(cta, 30);
    vi.advanceTimersByTime(1_000);
    expect(sentOf("start_cta_viewed")).toEqual([]);
    showEverywhere(document.querySelector(".start-faq")!, 400);
    stop();
    vi.advanceTimersByTime(2_000);
    expect(sentOf("start_section_viewed")).toEqual([]);
  });

  it("counts a tall section once half the viewport shows it", () => {
    const stop = trackLandingEngagement();
    const faq = document.querySelector(".start-faq")!;
    for (const observer of FakeIntersectionObserver.instances) observer.show(faq, 460, 3000);
    vi.advanceTimersByTime(1_000);
    expect(sentOf("start_section_viewed")).toEqual([{ section: "faq" }]);
    stop();
  });

  it("sends no section events without an intersection observer", () => {
    vi.stubGlobal("IntersectionObserver", undefined);
    const stop = trackLandingEngagement();
    vi.advanceTimersByTime(5_000);
    stop();
    expect(sentOf("start_section_viewed")).toEqual([]);
    expect(sentOf("start_cta_viewed")).toEqual([]);
  });
});
