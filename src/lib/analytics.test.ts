import {
  ANALYTICS_CONTEXT_KEY,
  ANALYTICS_SESSION_IDLE_MS,
  ANALYTICS_SESSION_KEY,
  FIRST_LAUNCH_EVENT_KEY,
  FIRST_LAUNCH_SENT_KEY,
  analyticsContext,
  readAnalyticsSessionId,
  sendAnalyticsEvent,
  sendFirstLaunchEvent,
} from "./analytics";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";

vi.mock("./desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

let posts: Array<{ url: string; body: Record<string, unknown>; keepalive?: boolean }>;
let answer: () => Response | Promise<Response>;
let shell: FakeDesktopShell | null = null;

function visit(address: string, referrer = "") {
  window.history.replaceState({}, "", address);
  Object.defineProperty(document, "referrer", { value: referrer, configurable: true });
}

beforeEach(() => {
  localStorage.clear();
  visit("/");
  posts = [];
  answer = () => new Response(JSON.stringify({ accepted: true, stored: true }), { status: 202 });
  vi.spyOn(window, "fetch").mockImplementation(async (input, init) => {
    posts.push({ url: String(input), body: JSON.parse(String(init?.body)), keepalive: init?.keepalive });
    return answer();
  });
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  delete (navigator as { sendBeacon?: unknown }).sendBeacon;
  vi.restoreAllMocks();
});

describe("analytics session", () => {
  it.each([
    ["a".repeat(7), false],
    ["a".repeat(8), true],
    ["A-b_c.d:e".padEnd(64, "x"), true],
    ["a".repeat(65), false],
    ["bad id!!x", false],
  ])("takes the session id %s from the address: %s", (candidate, used) => {
    visit(`/?velmora_session_id=${encodeURIComponent(candidate)}`);
    expect(readAnalyticsSessionId() === candidate).toBe(used);
  });

  it("keeps a session alive within 30 minutes and starts a new one, without its attribution, at exactly 30", () => {
    const now = 1_800_000_000_000;
    localStorage.setItem(ANALYTICS_SESSION_KEY, JSON.stringify({ id: "session-one", lastActivity: now - 1000 }));
    localStorage.setItem(ANALYTICS_CONTEXT_KEY, JSON.stringify({ sessionId: "session-one", source: "x" }));
    expect(readAnalyticsSessionId(now)).toBe("session-one");
    expect(localStorage.getItem(ANALYTICS_CONTEXT_KEY)).not.toBeNull();

    const next = readAnalyticsSessionId(now + ANALYTICS_SESSION_IDLE_MS);
    expect(next).not.toBe("session-one");
    expect(localStorage.getItem(ANALYTICS_CONTEXT_KEY)).toBeNull();
  });

  it("does not count a lastActivity in the future or unreadable storage as a live session", () => {
    localStorage.setItem(ANALYTICS_SESSION_KEY, JSON.stringify({ id: "future", lastActivity: Date.now() + 60_000 }));
    expect(readAnalyticsSessionId()).not.toBe("future");
    localStorage.setItem(ANALYTICS_SESSION_KEY, "{not json");
    expect(readAnalyticsSessionId()).toMatch(/.{8,}/);
  });
});

describe("attribution context", () => {
  it("derives the ad placement from a Facebook source, lower-cased, keeping the source as given", () => {
    visit("/?utm_source=FB&utm_medium=paid");
    const context = analyticsContext();
    expect(context).toMatchObject({ source: "FB", medium: "paid", meta_placement: "fb" });
  });

  it("takes source and medium from another host's referrer, replacing the utm medium", () => {
    visit("/signup?utm_medium=email", "https://news.example.org/story?id=4#top");
    expect(analyticsContext()).toMatchObject({
      source: "news.example.org",
      medium: "referral",
      referring_url: "https://news.example.org/story",
    });
  });

  it("keeps the first touch of the session on a later visit", () => {
    visit("/?utm_source=first&utm_campaign=spring&fbclid=click-1");
    analyticsContext();
    visit("/?utm_source=second&utm_campaign=autumn&utm_term=later&fbclid=click-2");
    expect(analyticsContext()).toMatchObject({
      source: "first",
      campaign: "spring",
      term: "later",
      meta_click_id: "click-1",
      landing_page_url: `${window.location.origin}/?utm_source=first&utm_campaign=spring`,
    });
  });

  it("cleans a handed-on landing page address down to origin, path and utm parameters", () => {
    const landing = "https://site.example/start/?gclid=9&utm_source=ads&other=1#section";
    visit(`/?velmora_landing_page_url=${encodeURIComponent(landing)}`);
    expect(analyticsContext().landing_page_url).toBe("https://site.example/start/?utm_source=ads");
  });

  it("accepts only the four traffic classes and leaves empty fields out", () => {
    visit("/?velmora_traffic_class=bots");
    const context = analyticsContext();
    expect(context).not.toHaveProperty("traffic_class");
    expect(context).not.toHaveProperty("source");
    expect(context).not.toHaveProperty("application_version");
    localStorage.clear();
    visit("/?velmora_traffic_class=synthetic");
    expect(analyticsContext().traffic_class).toBe("synthetic");
  });

  it("adopts a visitor id from the address in place of the stored one", () => {
    const first = analyticsContext().anonymous_visitor_id;
    expect(analyticsContext().anonymous_visitor_id).toBe(first);
    visit("/?velmora_visitor_id=visitor-from-site");
    expect(analyticsContext().anonymous_visitor_id).toBe("visitor-from-site");
    visit("/");
    expect(analyticsContext().anonymous_visitor_id).toBe("visitor-from-site");
  });
});

describe("sending events", () => {
  it("posts the event with its id, the context and empty properties by default", async () => {
    await expect(sendAnalyticsEvent("landing_page_viewed")).resolves.toEqual({ accepted: true, stored: true });
    expect(posts).toHaveLength(1);
    expect(posts[0].url).toMatch(/\/api\/v1\/analytics\/events$/);
    expect(posts[0].body).toMatchObject({ event_type: "landing_page_viewed", event_id: expect.any(String), properties: {} });
    expect(posts[0].body.session_id).toEqual(expect.any(String));
  });

  it("in a browser with beacon and keepalive sends twice under one event id and never rejects", async () => {
    const beacon = vi.fn(() => true);
    Object.defineProperty(navigator, "sendBeacon", { value: beacon, configurable: true });
    answer = () => Promise.reject(new TypeError("offline"));
    await expect(
      sendAnalyticsEvent("start_cta_click", { cta: "hero" }, "event-7", { beacon: true, keepalive: true }),
    ).resolves.toEqual({
      accepted: true,
    });
    expect(beacon).toHaveBeenCalledTimes(1);
    const [beaconUrl, beaconBody] = beacon.mock.calls[0] as unknown as [string, string];
    expect(beaconUrl).toMatch(/\/api\/v1\/analytics\/events$/);
    expect(JSON.parse(beaconBody).event_id).toBe("event-7");
    expect(posts.map((post) => [post.body.event_id, post.keepalive])).toEqual([["event-7", true]]);
  });

  it("falls back to an ordinary request when the beacon is refused", async () => {
    Object.defineProperty(navigator, "sendBeacon", { value: () => false, configurable: true });
    await sendAnalyticsEvent("x", {}, "event-8", { beacon: true });
    expect(posts).toHaveLength(1);
  });

  it("inside the desktop shell sends a beacon event as an ordinary request carrying the application version", async () => {
    shell = installFakeDesktopShell();
    const beacon = vi.fn(() => true);
    Object.defineProperty(navigator, "sendBeacon", { value: beacon, configurable: true });
    await sendAnalyticsEvent("x", {}, "event-9", { beacon: true });
    expect(beacon).not.toHaveBeenCalled();
    expect(posts[0].body).toMatchObject({ event_id: "event-9", application_version: "2.4.4" });
  });
});

describe("first-launch event", () => {
  it("does nothing in a plain browser", async () => {
    await sendFirstLaunchEvent();
    expect(posts).toHaveLength(0);
  });

  it("retries a failed send at the next start with the same id, then stops once accepted", async () => {
    shell = installFakeDesktopShell();
    answer = () => new Response(JSON.stringify({ detail: "busy" }), { status: 503 });
    await expect(sendFirstLaunchEvent()).resolves.toBeUndefined();
    const reserved = localStorage.getItem(FIRST_LAUNCH_EVENT_KEY);
    expect(localStorage.getItem(FIRST_LAUNCH_SENT_KEY)).toBeNull();

    answer = () => new Response(JSON.stringify({ accepted: true }), { status: 202 });
    await sendFirstLaunchEvent();
    await sendFirstLaunchEvent();
    expect(posts.map((post) => post.body.event_id)).toEqual([reserved, reserved]);
    expect(posts[0].body).toMatchObject({ event_type: "first_application_launch", properties: { runtime: "desktop" } });
    expect(localStorage.getItem(FIRST_LAUNCH_SENT_KEY)).toBe("true");
  });
});
