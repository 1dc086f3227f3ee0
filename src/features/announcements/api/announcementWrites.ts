/** The inbox's writes. Each refreshes every announcements read: the shell's unread dot follows at once. */
import { writeOptions } from "@/records/resourceWrite";
import {
  ANNOUNCEMENTS_QUERY_KEY,
  setAnnouncementReceipt,
  updateAnnouncementPreferences,
  type Announcement,
  type AnnouncementReceiptAction,
} from "./announcementsApi";

/** Shown for a failure that carries no text of its own. */
export const TRY_AGAIN = "Please try again.";

export const announcementWrites = {
  receipt: writeOptions({
    write: ({ id, action }: { id: Announcement["id"]; action: AnnouncementReceiptAction }) => setAnnouncementReceipt(id, action),
    failureText: TRY_AGAIN,
    refreshes: [ANNOUNCEMENTS_QUERY_KEY],
  }),
  /** Whether optional announcements reach the user. */
  preferences: writeOptions({
    write: (optionalAnnouncements: boolean) => updateAnnouncementPreferences(optionalAnnouncements),
    failureText: TRY_AGAIN,
    refreshes: [ANNOUNCEMENTS_QUERY_KEY],
  }),
};
