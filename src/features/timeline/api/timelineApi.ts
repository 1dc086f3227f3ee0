/**
 * The completed history: pages of events newest first, and notes added to it.
 * Every page is cached under ["timeline-events", …]; pages that change tracked
 * records invalidate `timelineKeys.all`.
 */
import { infiniteQueryOptions, useInfiniteQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export interface TimelineEvent {
  id: number;
  object_type: string;
  object_id: number;
  object_title: string;
  event_type: "create" | "update" | "delete" | "note" | (string & {});
  category: string;
  /** ISO 8601 instant in one format, so it orders as text. */
  occurred_at: string;
  author_name?: string | null;
  summary: string;
  note?: string | null;
  event_metadata?: Record<string, unknown> | null;
}

export interface TimelineEventPage {
  items: TimelineEvent[];
  offset: number;
  has_more: boolean;
  total: number;
}

export interface TimelineFilters {
  category: string;
  objectType: string;
  /** The id box as typed. */
  objectId: string;
}

export interface NewTimelineNote {
  object_type: string;
  object_id: number;
  note: string;
}

export const TIMELINE_PAGE_SIZE = 50;

/** The filters the page opens with: every category and kind of record. */
export const DEFAULT_TIMELINE_FILTERS: TimelineFilters = { category: "all", objectType: "all", objectId: "" };

/**
 * How long an answer counts as just read when the page mounts. The route asks for
 * the first page while the page's module arrives; the page that mounts a moment
 * later reads that answer instead of asking again. Filter changes ask as before.
 */
export const TIMELINE_FRESH_MS = 2_000;

export const timelineKeys = {
  all: ["timeline-events"] as const,
  list: ({ objectType, objectId, category }: TimelineFilters) => [...timelineKeys.all, objectType, objectId, category] as const,
};

/** The page's query string: object_type, object_id, category (each only when set), limit and offset, in that order. */
export function timelineQueryString({ objectType, objectId, category }: TimelineFilters, offset: number): string {
  const params = new URLSearchParams();
  if (objectType !== "all") params.set("object_type", objectType);
  if (objectId.trim() !== "") params.set("object_id", objectId.trim());
  if (category !== "all") params.set("category", category);
  params.set("limit", String(TIMELINE_PAGE_SIZE));
  params.set("offset", String(offset));
  return params.toString();
}

export function getTimelinePage(filters: TimelineFilters, offset = 0): Promise<TimelineEventPage> {
  return apiRequest<TimelineEventPage>(`/timeline/page?${timelineQueryString(filters, offset)}`);
}

export async function createTimelineNote(note: NewTimelineNote): Promise<void> {
  await apiRequest("/timeline/notes", { method: "POST", body: JSON.stringify(note) });
}

/** Where the next page starts: after the last page's items while it says there are more. */
export function nextTimelineOffset(lastPage: TimelineEventPage): number | undefined {
  return lastPage.has_more ? lastPage.offset + lastPage.items.length : undefined;
}

export function timelineQueryOptions(filters: TimelineFilters) {
  return infiniteQueryOptions({
    queryKey: timelineKeys.list(filters),
    queryFn: ({ pageParam }) => getTimelinePage(filters, pageParam),
    initialPageParam: 0,
    getNextPageParam: nextTimelineOffset,
  });
}

export function useTimelineEvents(filters: TimelineFilters) {
  return useInfiniteQuery({
    ...timelineQueryOptions(filters),
    refetchOnMount: (query) => Date.now() - query.state.dataUpdatedAt >= TIMELINE_FRESH_MS,
  });
}
