/**
 * Anonymous usage analytics: the visitor id, the 30-minute analytics session,
 * first-touch attribution per session, and the event transport. Nothing here may
 * ever block or fail a user action: callers ignore rejected sends.
 */
import { apiRequest, getApiBaseUrl } from "./api";
import { APP_VERSION } from "./appVersion";
import { isDesktopShellRuntime, isMobileShellRuntime } from "./runtime";
import { parseJsonObject } from "./jsonObject";

export const ANALYTICS_VISITOR_KEY = "velmora.analytics.visitor";
export const ANALYTICS_SESSION_KEY = "velmora.analytics.session.v2";
export const ANALYTICS_CONTEXT_KEY = "velmora.analytics.context.v2";
export const FIRST_LAUNCH_EVENT_KEY = "velmora.analytics.first-launch-event";
export const FIRST_LAUNCH_SENT_KEY = "velmora.analytics.first-launch-sent";

export const ANALYTICS_SESSION_IDLE_MS = 30 * 60 * 1000;
const IDENTIFIER_PATTERN = /^[A-Za-z0-9._:-]{8,64}$/;
const TRAFFIC_CLASSES = new Set(["internal", "validation", "synthetic", "health_check"]);
const META_PLACEMENT_SOURCES = new Set(["an", "fb", "ig", "msg"]);
const UTM_FIELDS = [
  ["source", "utm_source"],
  ["medium", "utm_medium"],
  ["campaign", "utm_campaign"],
  ["content", "utm_content"],
  ["term", "utm_term"],
] as const;
const UTM_PARAMS = UTM_FIELDS.map(([, param]) => param);
/** Ad identifiers: each field takes the first parameter present, raw. */
const AD_FIELDS = [
  ["meta_click_id", ["velmora_meta_click_id", "fbclid", "fbc"]],
  ["meta_browser_id", ["velmora_meta_browser_id", "fbp"]],
  ["meta_placement", ["velmora_meta_placement", "meta_placement", "utm_placement"]],
  ["meta_campaign_id", ["velmora_meta_campaign_id", "campaign_id"]],
  ["meta_adset_id", ["velmora_meta_adset_id", "adset_id"]],
  ["meta_ad_id", ["velmora_meta_ad_id", "ad_id"]],
  ["reddit_click_id", ["rdt_cid"]],
] as const;

/** Word naming the shell kind in the first-launch event. */
export const FIRST_LAUNCH_RUNTIME = { desktop: "desktop", mobile: "mobile" } as const;

export type AttributionContext = Partial<{
  source: string;
  medium: string;
  campaign: string;
  content: string;
  term: string;
  landing_page_url: string;
  referring_url: string;
  meta_click_id: string;
  meta_browser_id: string;
  meta_placement: string;
  meta_campaign_id: string;
  meta_adset_id: string;
  meta_ad_id: string;
  reddit_click_id: string;
  traffic_class: string;
}>;

export type AnalyticsContext = AttributionContext & {
  anonymous_visitor_id: string;
  session_id: string;
  application_version?: string;
};

export interface SendAnalyticsOptions {
  beacon?: boolean;
  keepalive?: boolean;
}

type StoredContext = AttributionContext & { sessionId?: string };

// Local storage may be refused (private modes, quotas). The values then live in
// memory for the page's life, so ids stay stable within one visit.
const memoryStorage = new Map<string, string>();

function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return memoryStorage.get(key) ?? null;
  }
}

function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    memoryStorage.set(key, value);
  }
}

function removeStored(key: string): void {
  memoryStorage.delete(key);
  try {
    window.localStorage.removeItem(key);
  } catch {
    // Nothing more to remove.
  }
}

function readStoredObject(key: string): Record<string, unknown> {
  const text = readStored(key);
  return (text && parseJsonObject(text)) || {};
}

function queryParams(): URLSearchParams {
  return new URLSearchParams(window.location.search);
}

function validIdentifier(value: string | null): string | null {
  return value !== null && IDENTIFIER_PATTERN.test(value) ? value : null;
}

/** A fresh random identifier (UUID v4 where the page offers one). */
export function newAnalyticsId(): string {
  const cryptoApi = typeof globalThis.crypto !== "undefined" ? globalThis.crypto : undefined;
  if (cryptoApi && typeof cryptoApi.randomUUID === "function") return cryptoApi.randomUUID();
  return `id-${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

/** The analytics session id; a session lapses after 30 idle minutes. */
export function readAnalyticsSessionId(now: number = Date.now()): string {
  const candidate = validIdentifier(queryParams().get("velmora_session_id"));
  const stored = readStoredObject(ANALYTICS_SESSION_KEY);
  const storedId = typeof stored.id === "string" && stored.id ? stored.id : null;
  const lastActivity = typeof stored.lastActivity === "number" ? stored.lastActivity : 0;
  const elapsed = now - lastActivity;
  const active = storedId !== null && lastActivity !== 0 && elapsed >= 0 && elapsed < ANALYTICS_SESSION_IDLE_MS;
  const id = candidate ?? (active ? storedId : null) ?? newAnalyticsId();
  // A new session starts its attribution afresh.
  if (storedId !== null && storedId !== id) removeStored(ANALYTICS_CONTEXT_KEY);
  writeStored(ANALYTICS_SESSION_KEY, JSON.stringify({ id, lastActivity: now }));
  return id;
}

/** The anonymous visitor id; an id in the address replaces the stored one. */
export function readVisitorId(): string {
  const fromAddress = validIdentifier(queryParams().get("velmora_visitor_id"));
  if (fromAddress) writeStored(ANALYTICS_VISITOR_KEY, fromAddress);
  const stored = readStored(ANALYTICS_VISITOR_KEY);
  if (stored) return stored;
  const id = newAnalyticsId();
  writeStored(ANALYTICS_VISITOR_KEY, id);
  return id;
}

/** Origin and path of an address with only its utm_ parameters kept, or undefined. */
export function cleanAttributionUrl(text: string | null | undefined): string | undefined {
  if (!text) return undefined;
  let url: URL;
  try {
    url = new URL(text, window.location.origin);
  } catch {
    return undefined;
  }
  const kept = new URLSearchParams();
  for (const param of UTM_PARAMS) {
    const value = url.searchParams.get(param);
    if (value !== null) kept.set(param, value);
  }
  const query = kept.toString();
  return `${url.origin}${url.pathname}${query ? `?${query}` : ""}`;
}

function storedText(context: Record<string, unknown>, field: string): string | undefined {
  const value = context[field];
  return typeof value === "string" && value ? value : undefined;
}

/** First-touch attribution of the given analytics session. */
export function readAttributionContext(sessionId: string): AttributionContext {
  const params = queryParams();
  const param = (name: string) => params.get(name) || undefined;
  const stored = readStoredObject(ANALYTICS_CONTEXT_KEY);
  const previous: Record<string, unknown> = stored.sessionId === sessionId ? stored : {};
  const context: StoredContext = {};
  const take = (field: keyof AttributionContext) => storedText(previous, field);

  for (const [field, utm] of UTM_FIELDS) context[field] = take(field) ?? param(utm);

  context.landing_page_url =
    take("landing_page_url") ??
    cleanAttributionUrl(params.get("velmora_landing_page_url")) ??
    cleanAttributionUrl(window.location.href) ??
    `${window.location.origin}${window.location.pathname}`;
  context.referring_url =
    take("referring_url") ?? cleanAttributionUrl(params.get("velmora_referring_url")) ?? cleanAttributionUrl(document.referrer);

  for (const [field, names] of AD_FIELDS) {
    context[field] = take(field) ?? names.map((name) => param(name)).find((value) => value !== undefined);
  }

  const trafficClass = params.get("velmora_traffic_class");
  context.traffic_class = take("traffic_class") ?? (trafficClass && TRAFFIC_CLASSES.has(trafficClass) ? trafficClass : undefined);

  const loweredSource = context.source?.toLowerCase();
  if (!context.meta_placement && loweredSource && META_PLACEMENT_SOURCES.has(loweredSource)) {
    context.meta_placement = loweredSource;
  }

  if (!context.source && context.referring_url) {
    try {
      const host = new URL(context.referring_url).hostname;
      if (host !== window.location.hostname) {
        context.source = host;
        context.medium = "referral";
      }
    } catch {
      // An unreadable referrer changes nothing.
    }
  }

  const compact = Object.fromEntries(
    Object.entries(context).filter(([, value]) => typeof value === "string" && value !== ""),
  ) as AttributionContext;
  writeStored(ANALYTICS_CONTEXT_KEY, JSON.stringify({ ...compact, sessionId }));
  return compact;
}

function insideShell(): boolean {
  return isDesktopShellRuntime() || isMobileShellRuntime();
}

/** The analytics context attached to events and to sign-in, registration and verification. */
export function analyticsContext(): AnalyticsContext {
  const sessionId = readAnalyticsSessionId();
  const visitorId = readVisitorId();
  const attribution = readAttributionContext(sessionId);
  const context: AnalyticsContext = { anonymous_visitor_id: visitorId, session_id: sessionId, ...attribution };
  if (insideShell()) context.application_version = APP_VERSION;
  return context;
}

/**
 * Sends one event. Resolves with the service's answer, or {accepted: true} when it
 * left as a beacon. Callers catch and ignore rejections.
 */
export async function sendAnalyticsEvent(
  eventType: string,
  properties: Record<string, unknown> = {},
  eventId: string = newAnalyticsId(),
  options: SendAnalyticsOptions = {},
): Promise<unknown> {
  const body = JSON.stringify({ event_type: eventType, event_id: eventId, ...analyticsContext(), properties });
  const post = (keepalive: boolean | undefined) =>
    apiRequest("/analytics/events", {
      method: "POST",
      authenticated: false,
      body,
      ...(keepalive !== undefined ? { keepalive } : {}),
    });

  if (options.beacon && !insideShell() && sendBeaconAccepted(body)) {
    if (!options.keepalive) return { accepted: true };
    // The companion send carries the same event_id, so the service counts it once.
    return post(true).catch(() => ({ accepted: true }));
  }
  return post(options.keepalive);
}

function sendBeaconAccepted(body: string): boolean {
  if (typeof navigator === "undefined" || typeof navigator.sendBeacon !== "function") return false;
  try {
    return navigator.sendBeacon(`${getApiBaseUrl()}/analytics/events`, body);
  } catch {
    return false;
  }
}

/**
 * Reports the first start of the application inside a shell, once per
 * installation; a failed send is retried with the same id at the next start.
 */
export async function sendFirstLaunchEvent(): Promise<void> {
  try {
    const desktop = isDesktopShellRuntime();
    if (!desktop && !isMobileShellRuntime()) return;
    if (readStored(FIRST_LAUNCH_SENT_KEY) === "true") return;
    let eventId = readStored(FIRST_LAUNCH_EVENT_KEY);
    if (!eventId) {
      eventId = newAnalyticsId();
      writeStored(FIRST_LAUNCH_EVENT_KEY, eventId);
    }
    const runtime = desktop ? FIRST_LAUNCH_RUNTIME.desktop : FIRST_LAUNCH_RUNTIME.mobile;
    await sendAnalyticsEvent("first_application_launch", { runtime }, eventId);
    writeStored(FIRST_LAUNCH_SENT_KEY, "true");
  } catch {
    // Sent again at the next start.
  }
}
