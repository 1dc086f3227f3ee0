/** What the inbox shows of an announcement and how it pages. */
import type { Announcement } from "../api/announcementsApi";

export const ANNOUNCEMENTS_PAGE_SIZE = 100;

/** In-app addresses that an announcement body may mention, each with its button label. */
export const KNOWN_ADDRESSES: readonly { address: string; label: string }[] = [
  { address: "/app/settings#leave-a-review", label: "Leave a Review in Settings" },
];

/** The word after the category and date: dismissal wins over reading. */
export function announcementStatusWord(announcement: Pick<Announcement, "read_at" | "dismissed_at">): string {
  if (announcement.dismissed_at) return " · Dismissed";
  if (announcement.read_at) return " · Read";
  return " · Unread";
}

/** A button for each known address the body mentions, exactly as written; other text stays text. */
export function announcementLinks(body: string): { address: string; label: string }[] {
  return KNOWN_ADDRESSES.filter(({ address }) => body.includes(address));
}

export function previousOffset(offset: number): number | null {
  return offset > 0 ? Math.max(0, offset - ANNOUNCEMENTS_PAGE_SIZE) : null;
}

/** A full page may have a page after it. */
export function nextOffset(offset: number, pageLength: number): number | null {
  return pageLength === ANNOUNCEMENTS_PAGE_SIZE ? offset + ANNOUNCEMENTS_PAGE_SIZE : null;
}

export function formatAnnouncementDate(instant: string): string {
  const date = new Date(instant);
  if (Number.isNaN(date.getTime())) return instant;
  return date.toLocaleDateString(undefined, { month: "short", day: "numeric", year: "numeric" });
}
