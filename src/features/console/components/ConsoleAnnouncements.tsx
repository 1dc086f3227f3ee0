import { ConsoleSectionHeading } from "./ConsoleSectionHeading";

export function ConsoleAnnouncements() {
  return <ConsoleSectionHeading title="Customer Announcements" />;
}
