// The operators' announcements and their delivery. An announcement is sent once
// to an audience (listed customers, or every customer with active users); each
// active user of the audience at that moment gets a receipt, which records when
// the user's inbox first fetched it and when the user read or dismissed it. A
// user who has turned optional announcements off gets a suppressed receipt for
// an optional one and never sees it. Announcements are the service's, not a
// customer's (no customer_id); receipts carry the recipient's customer.
export const ANNOUNCEMENTS = "announcements";
export const ANNOUNCEMENT_RECEIPTS = "announcement-receipts";
export const ANNOUNCEMENT_PREFERENCES = "announcement-preferences";

export const ANNOUNCEMENT_CATEGORIES = ["optional", "account", "billing", "security"];
export const REVIEW_ADDRESS = "/app/settings#leave-a-review";

/** user id → { optional_announcements } for users who changed the default (true). */
export function announcementPreferences(store) {
  return store.collection(ANNOUNCEMENT_PREFERENCES);
}

export function receivesOptional(store, userId) {
  return announcementPreferences(store).get(userId)?.optional_announcements !== false;
}

function audienceCustomers(store, { target, customer_ids: customerIds = [] }) {
  const wanted = new Set(customerIds);
  return store.customers.all().filter((customer) => target === "all" || wanted.has(customer.id));
}

/**
 * Stores an announcement and one receipt per addressed user; `receipts` may
 * give a user's read or dismissal instants (seeds only). Returns the record.
 */
export function sendAnnouncement(store, { title, body, category, audience, created_at: createdAt, receipts = {} }) {
  const announcement = store.table(ANNOUNCEMENTS).insert({ title, body, category, audience, created_at: createdAt });
  for (const customer of audienceCustomers(store, audience)) {
    for (const user of store.usersOf(customer.id)) {
      if (user.is_active === false) continue;
      store.table(ANNOUNCEMENT_RECEIPTS).insert({
        announcement_id: announcement.id,
        customer_id: customer.id,
        auth_user_id: user.id,
        delivered_at: null,
        read_at: null,
        dismissed_at: null,
        suppressed: category === "optional" && !receivesOptional(store, user.id),
        ...receipts[user.id],
      });
    }
  }
  return announcement;
}

/** The receipts a user can see (not suppressed), keyed by announcement id. */
export function visibleReceipts(store, userId) {
  const mine = new Map();
  for (const receipt of store.table(ANNOUNCEMENT_RECEIPTS).all()) {
    if (receipt.auth_user_id === userId && !receipt.suppressed) mine.set(receipt.announcement_id, receipt);
  }
  return mine;
}

// Seeded texts, cycled through the categories.
const TOPICS = [
  [
    "optional",
    "New: drag estimates between projects",
    "Estimates can now move between projects.\nOpen a project and drag the estimate onto another one.",
  ],
  ["account", "Your workspace has a new owner tool", "Owners can now hand over the workspace from Settings."],
  ["billing", "Invoices for this month are ready", "Your monthly statement is available.\nPayments are due within 30 days."],
  ["security", "Sign-in alerts are on", "We now e-mail you when a new device signs in to your account."],
];

export default {
  name: ANNOUNCEMENTS,
  seed(store, context) {
    const everyone = { target: "all" };
    // 104 current announcements (more than one page), newest last in time.
    for (let index = 0; index < 104; index += 1) {
      const [category, title, body] = TOPICS[index % TOPICS.length];
      sendAnnouncement(store, {
        title: `${title} (${index + 1})`,
        body,
        category,
        audience: everyone,
        created_at: context.at(-(105 - index), -1),
      });
    }
    // Per customer: some read, some dismissed (history), one invitation to review.
    for (const customer of store.customers.all()) {
      const users = store.usersOf(customer.id);
      const every = (fields) => Object.fromEntries(users.map((user) => [user.id, fields]));
      const audience = { target: "customers", customer_ids: [customer.id] };
      sendAnnouncement(store, {
        title: "Welcome to VELMORA",
        body: "Your workspace is ready.\nTake a tour from the Overview.",
        category: "account",
        audience,
        created_at: context.at(-1, -3),
        receipts: every({ delivered_at: context.at(-1, -2), read_at: context.at(-1, -2) }),
      });
      sendAnnouncement(store, {
        title: "Scheduled maintenance finished",
        body: "Maintenance completed without changes to your data.",
        category: "security",
        audience,
        created_at: context.at(-3),
        receipts: every({ delivered_at: context.at(-3), read_at: context.at(-3), dismissed_at: context.at(-2) }),
      });
      sendAnnouncement(store, {
        title: "Last year's summary is archived",
        body: "Summaries older than a year move to your history.",
        category: "billing",
        audience,
        created_at: context.at(-200),
        receipts: every({ delivered_at: context.at(-200), dismissed_at: context.at(-199) }),
      });
      sendAnnouncement(store, {
        title: "How is VELMORA working for you?",
        body: `Tell other contractors what you think.\nYou can leave a review any time at ${REVIEW_ADDRESS} — it takes a minute.`,
        category: "optional",
        audience,
        created_at: context.at(0, -2),
      });
    }
  },
  grow(store, context, { count, customerId }) {
    const audience = { target: "customers", customer_ids: [customerId] };
    for (let index = 0; index < count; index += 1) {
      sendAnnouncement(store, {
        title: `Benchmark announcement ${index + 1}`,
        body: "Seeded for measurements.",
        category: "account",
        audience,
        created_at: context.at(-index / 24),
      });
    }
  },
};
