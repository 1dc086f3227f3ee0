// The console's sections in navigation order, and which one a path selects.
import { Inbox, LayoutDashboard, MessageSquareText, UserX, Users, type LucideIcon } from "lucide-react";

export type ConsoleSectionKey = "dashboard" | "announcements" | "reviews" | "customers" | "deletion-requests" | "improvements";

export interface ConsoleSection {
  key: ConsoleSectionKey;
  path: string;
  label: string;
  icon: LucideIcon;
}

export const CONSOLE_HOME = "/console";

export const CONSOLE_SECTIONS: readonly ConsoleSection[] = [
  { key: "dashboard", path: CONSOLE_HOME, label: "Mission Control", icon: LayoutDashboard },
  { key: "announcements", path: "/console/announcements", label: "Announcements", icon: Inbox },
  { key: "reviews", path: "/console/reviews", label: "Reviews", icon: MessageSquareText },
  { key: "customers", path: "/console/customers", label: "Customers", icon: Users },
  { key: "deletion-requests", path: "/console/deletion-requests", label: "Deletion Requests", icon: UserX },
  { key: "improvements", path: "/console/improvements", label: "Improvements Inbox", icon: Inbox },
];

/** The section whose path equals `pathname` (one trailing "/" ignored); deeper paths select nothing. */
export function sectionForPath(pathname: string): ConsoleSectionKey | null {
  const path = pathname.length > 1 && pathname.endsWith("/") ? pathname.slice(0, -1) : pathname;
  return CONSOLE_SECTIONS.find((section) => section.path === path)?.key ?? null;
}
