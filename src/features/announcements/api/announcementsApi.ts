/**
 * The client of the service's /announcements endpoints: the user's inbox pages,
 * read and dismiss receipts, the unread count and the optional-announcement choice.
 */
import { queryOptions } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export type AnnouncementCategory = "optional" | "account" | "billing" | "security";

export interface Announcement {
  id: number | string;
  title: string;
  /** Plain text; shown with its line breaks. */
  body: string;
  category: AnnouncementCategory | string;
  created_at: string;
  read_at: string | null;
  dismissed_at: string | null;
}

export interface AnnouncementPreferences {
  optional_announcements: boolean;
}

export interface UnreadAnnouncements {
  count: number;
}

export type AnnouncementReceiptAction = "read" | "dismiss";

export const ANNOUNCEMENTS_QUERY_KEY = ["announcements"] as const;

export const announcementKeys = {
  all: ANNOUNCEMENTS_QUERY_KEY,
  unread: () => [...ANNOUNCEMENTS_QUERY_KEY, "unread"] as const,
  list: (history: boolean, offset: number) => [...ANNOUNCEMENTS_QUERY_KEY, "list", history, offset] as const,
  preferences: () => [...ANNOUNCEMENTS_QUERY_KEY, "preferences"] as const,
};

/** The inbox follows the service while it is shown. */
export const ANNOUNCEMENTS_REFETCH_MS = 15_000;

export function getUnreadAnnouncements(): Promise<UnreadAnnouncements> {
  return apiRequest<UnreadAnnouncements>("/announcements/unread");
}

export function getAnnouncements(history: boolean, offset = 0): Promise<Announcement[]> {
  const query = new URLSearchParams({ history: String(history), offset: String(offset) });
  return apiRequest<Announcement[]>(`/announcements?${query}`);
}

export async function setAnnouncementReceipt(
  announcementId: Announcement["id"],
  action: AnnouncementReceiptAction,
): Promise<void> {
  await apiRequest(`/announcements/${encodeURIComponent(String(announcementId))}/receipt`, {
    method: "PATCH",
    body: JSON.stringify({ action }),
  });
}

export function getAnnouncementPreferences(): Promise<AnnouncementPreferences> {
  return apiRequest<AnnouncementPreferences>("/announcements/preferences");
}

export function updateAnnouncementPreferences(optionalAnnouncements: boolean): Promise<AnnouncementPreferences> {
  return apiRequest<AnnouncementPreferences>("/announcements/preferences", {
    method: "PATCH",
    body: JSON.stringify({ optional_announcements: optionalAnnouncements }),
  });
}

export function announcementsQueryOptions(history: boolean, offset: number) {
  return queryOptions({
    queryKey: announcementKeys.list(history, offset),
    queryFn: () => getAnnouncements(history, offset),
    refetchInterval: ANNOUNCEMENTS_REFETCH_MS,
  });
}

export function announcementPreferencesQueryOptions() {
  return queryOptions({ queryKey: announcementKeys.preferences(), queryFn: getAnnouncementPreferences });
}
