// Synthetic improvements and announcements for the console benchmark, shaped as the service sends them.
const TITLES = [
  "Faster invoice search",
  "Roof pitch calculator",
  "Calendar week start",
  "Lead import phones",
  "Equipment photos",
];
const STATUSES = ["new", "planned", "in_progress", "complete"];

export function syntheticImprovements(count) {
  return Array.from({ length: count }, (_, index) => ({
    id: index + 1,
    title: `${TITLES[index % TITLES.length]} ${index + 1}`,
    description: index % 3 === 0 ? null : `Suggested by crew ${index % 40}.\nWould save time on site ${index % 90}.`,
    customer_name: `${["Summit", "Harbor", "Canyon", "Prairie", "Cedar"][index % 5]} Roofing ${index % 200}`,
    submitter_email: `crew${index}@customer${index % 200}.example`,
    status: STATUSES[index % STATUSES.length],
    feedback_type: "feature",
    priority: ["low", "medium", "high"][index % 3],
    related_module: "projects",
  }));
}

/** A history page of `count` announcements. */
export function syntheticAnnouncements(count) {
  return Array.from({ length: count }, (_, index) => ({
    id: 1000 - index,
    title: `Announcement ${1000 - index}`,
    body: `Line one of ${index}.\nLine two.`,
    category: ["optional", "account", "billing", "security"][index % 4],
    created_at: new Date(Date.UTC(2026, 10, 1) - index * 3_600_000).toISOString(),
    audience: { target: index % 2 ? "all" : "customers" },
    recipients: 500,
    delivered: 100,
    read: 50,
    dismissed: 10,
    suppressed: 5,
  }));
}
