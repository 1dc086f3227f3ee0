/**
 * The sign-up link of the landing page: /signup carrying the visitor's
 * analytics identity and first-touch attribution, so that sign-up continues
 * the same analytics session.
 */
import { analyticsContext, type AnalyticsContext } from "@/lib/analytics";

type ContextField = keyof AnalyticsContext;

const OPTIONAL_PARAMETERS: [string, ContextField][] = [
  ["velmora_referring_url", "referring_url"],
  ["velmora_meta_click_id", "meta_click_id"],
  ["velmora_meta_browser_id", "meta_browser_id"],
  ["velmora_meta_placement", "meta_placement"],
  ["velmora_meta_campaign_id", "meta_campaign_id"],
  ["velmora_meta_adset_id", "meta_adset_id"],
  ["velmora_meta_ad_id", "meta_ad_id"],
  ["rdt_cid", "reddit_click_id"],
  ["velmora_traffic_class", "traffic_class"],
  ["utm_source", "source"],
  ["utm_medium", "medium"],
  ["utm_campaign", "campaign"],
  ["utm_content", "content"],
  ["utm_term", "term"],
];

export function buildCreateAccountHref(): string {
  const context = analyticsContext();
  const params = new URLSearchParams();
  params.set("velmora_visitor_id", context.anonymous_visitor_id);
  params.set("velmora_session_id", context.session_id);
  params.set("velmora_landing_page_url", context.landing_page_url ?? "");
  for (const [parameter, field] of OPTIONAL_PARAMETERS) {
    const value = context[field];
    if (!value) continue;
    // Ordinary outside traffic is the default and is never forwarded as a class.
    if (field === "traffic_class" && value === "external") continue;
    params.set(parameter, value);
  }
  return `/signup?${params.toString()}`;
}
