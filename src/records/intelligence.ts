/**
 * The facts the service computes about the user's business, and the search
 * across its records. The summary is cached under `intelligenceKeys.all`
 * (["intelligence"]), which the dashboard reads too.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

export const INTELLIGENCE_SECTION_KEYS = [
  "business_health",
  "project_intelligence",
  "equipment_intelligence",
  "subcontractor_intelligence",
  "estimate_intelligence",
  "upcoming_risks",
  "timeline_highlights",
] as const;

export type IntelligenceSectionKey = (typeof INTELLIGENCE_SECTION_KEYS)[number];

/** Selects colours only; any other value is neutral. */
export type IntelligenceTone = "good" | "warning" | "danger" | (string & {});

export interface IntelligenceMetric {
  label: string;
  value: string;
  helper?: string | null;
  tone?: IntelligenceTone | null;
  /** An in-app path; followed only through `inAppPath`. */
  url?: string | null;
}

export interface IntelligenceItem {
  id: string | number;
  title: string;
  subtitle?: string | null;
  value?: string | null;
  business_name?: string | null;
  /** ISO 8601, read as an instant. */
  date?: string | null;
  helper?: string | null;
  tone?: IntelligenceTone | null;
  url?: string | null;
}

export interface IntelligenceSection {
  key: IntelligenceSectionKey;
  title: string;
  summary: string;
  metrics: IntelligenceMetric[];
  items: IntelligenceItem[];
  empty_message?: string | null;
}

export type IntelligenceSummary = Record<IntelligenceSectionKey, IntelligenceSection>;

export const INTELLIGENCE_SEARCH_GROUPS = [
  { key: "projects", label: "Projects" },
  { key: "equipment", label: "Equipment" },
  { key: "subcontractors", label: "Subcontractors" },
  { key: "templates", label: "Templates" },
  { key: "timeline", label: "Timeline" },
] as const;

export type IntelligenceSearchGroup = (typeof INTELLIGENCE_SEARCH_GROUPS)[number]["key"];

export interface IntelligenceSearchResult {
  type: string;
  id: string | number;
  title: string;
  subtitle?: string | null;
  url: string;
}

export type IntelligenceSearchResults = Record<IntelligenceSearchGroup, IntelligenceSearchResult[]>;

export const intelligenceKeys = {
  all: ["intelligence"] as const,
  search: (query: string) => ["intelligence-search", query] as const,
};

export const SEARCH_STALE_MS = 30_000;

export function getIntelligence(): Promise<IntelligenceSummary> {
  return apiRequest<IntelligenceSummary>("/intelligence");
}

export function searchIntelligence(query: string): Promise<IntelligenceSearchResults> {
  return apiRequest<IntelligenceSearchResults>(`/intelligence/search?${new URLSearchParams({ q: query })}`);
}

export const intelligenceApi = { getIntelligence, searchIntelligence };

export function intelligenceQueryOptions() {
  return queryOptions({ queryKey: intelligenceKeys.all, queryFn: getIntelligence });
}

export function intelligenceSearchQueryOptions(query: string) {
  return queryOptions({
    queryKey: intelligenceKeys.search(query),
    queryFn: () => searchIntelligence(query),
    enabled: query !== "",
    staleTime: SEARCH_STALE_MS,
  });
}

export function useIntelligence(options: QueryReaderOptions<IntelligenceSummary, typeof intelligenceKeys.all> = {}) {
  return useQuery({ ...intelligenceQueryOptions(), ...options });
}

export function useIntelligenceSearch(query: string) {
  return useQuery(intelligenceSearchQueryOptions(query));
}
