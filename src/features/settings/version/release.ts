// What this release brings, shown under "What's New".
export const CURRENT_RELEASE = {
  version: "2.4.4",
  highlights: [
    "Personal Workspace: Save contacts, projects and other workspace records under Personal alongside your businesses.",
    "Announcements: Read and dismiss messages from Menu, manage optional notifications and view message history.",
  ],
} as const;

/** An address as the "Domain" row shows it: without "http://" or "https://". */
export function domainWithoutScheme(address: string): string {
  return address.replace(/^https?:\/\//i, "");
}
