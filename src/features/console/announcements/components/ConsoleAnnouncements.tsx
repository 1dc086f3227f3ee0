import { AnnouncementForm } from "./AnnouncementForm";
import { AnnouncementHistory } from "./AnnouncementHistory";
import { ConsoleSectionHeading } from "@/features/console/components/ConsoleSectionHeading";

/** In-app notices to chosen or all customers, sent in two steps, with their delivery history. */
export function ConsoleAnnouncements() {
  return (
    <section>
      <ConsoleSectionHeading title="Customer Announcements" />
      <AnnouncementForm />
      <AnnouncementHistory />
    </section>
  );
}
