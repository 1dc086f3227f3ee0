// Texts of the announcement history: a recipient's state, an announcement's counts.
import type { AnnouncementReceipt, ConsoleAnnouncement } from "@/features/console/api/consoleRecords";

export type RecipientState = "Opted out" | "Dismissed" | "Read" | "Delivered" | "Pending";

/** The strongest state a receipt records: opting out over dismissal over reading over delivery. */
export function recipientState(
  receipt: Pick<AnnouncementReceipt, "suppressed" | "dismissed_at" | "read_at" | "delivered_at">,
): RecipientState {
  if (receipt.suppressed) return "Opted out";
  if (receipt.dismissed_at) return "Dismissed";
  if (receipt.read_at) return "Read";
  if (receipt.delivered_at) return "Delivered";
  return "Pending";
}

export function deliveryCountsLine(
  announcement: Pick<ConsoleAnnouncement, "recipients" | "delivered" | "read" | "dismissed" | "suppressed">,
): string {
  const { recipients, delivered, read, dismissed, suppressed } = announcement;
  return `Recipients: ${recipients} · Delivered: ${delivered} · Read: ${read} · Dismissed: ${dismissed} · Opted out: ${suppressed}`;
}

/** The runtime's default date-and-time text (3/5/2025, 3:05:09 PM in English); an unreadable instant as sent. */
export function announcementDate(instant: string): string {
  const date = new Date(instant);
  return Number.isNaN(date.getTime()) ? instant : date.toLocaleString();
}
