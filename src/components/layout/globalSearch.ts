// The service's search across businesses, contacts, command center items and timeline events.
import { Building2, Clock, SquareCheck, User, type LucideIcon } from "lucide-react";
import { apiRequest } from "../../lib/api";

export interface SearchResultItem {
  id: string | number;
  type: string;
  title: string;
  subtitle?: string | null;
  business_id?: string | null;
  url: string;
}

export interface SearchResults {
  businesses: SearchResultItem[];
  contacts: SearchResultItem[];
  command_center: SearchResultItem[];
  timeline: SearchResultItem[];
}

export type SearchGroupKey = keyof SearchResults;

export const EMPTY_SEARCH_RESULTS: SearchResults = Object.freeze({
  businesses: [],
  contacts: [],
  command_center: [],
  timeline: [],
}) as SearchResults;

export const SEARCH_GROUPS: ReadonlyArray<{ key: SearchGroupKey; label: string; icon: LucideIcon }> = [
  { key: "businesses", label: "Businesses", icon: Building2 },
  { key: "contacts", label: "Contacts", icon: User },
  { key: "command_center", label: "Command Center", icon: SquareCheck },
  { key: "timeline", label: "Timeline", icon: Clock },
];

export const SEARCH_DEBOUNCE_MS = 220;

export async function globalSearch(text: string): Promise<SearchResults> {
  const term = text.trim();
  if (!term) return EMPTY_SEARCH_RESULTS;
  const query = new URLSearchParams({ q: term });
  return apiRequest<SearchResults>(`/search?${query.toString()}`);
}

const TYPE_LABELS: Readonly<Record<string, string>> = {
  command_center_item: "Command Center item",
  timeline_event: "Timeline event",
};

/** The second line of a result without a subtitle. */
export function searchTypeLabel(type: string): string {
  return TYPE_LABELS[type] ?? type.charAt(0).toUpperCase() + type.slice(1);
}
