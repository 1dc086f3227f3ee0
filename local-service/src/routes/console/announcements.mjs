// The operator console's announcements: sending one to chosen or all customers
// (once per submission id, so a repeated send of the same reviewed form stores
// nothing twice), the history with delivery counts taken from the recipients'
// receipts, and the receipts of one announcement. 100 entries to a page.
import { HttpError, created, reply } from "../../http.mjs";
import { t, validationFailure, fieldError } from "../../validation.mjs";
import { NOT_FOUND } from "../../access.mjs";
import {
  ANNOUNCEMENTS,
  ANNOUNCEMENT_CATEGORIES,
  ANNOUNCEMENT_RECEIPTS,
  sendAnnouncement,
} from "../../store/seed/announcements.mjs";
import { audited } from "./auditTrail.mjs";

export const PAGE_SIZE = 100;
// submission id → { announcement_id, fingerprint } of the sends already stored.
export const ANNOUNCEMENT_SUBMISSIONS = "console-announcement-submissions";
export const NO_CUSTOMER_CHOSEN = "Choose at least one customer.";
export const UNKNOWN_CUSTOMER = "Unknown customer.";
export const SUBMISSION_REUSED = "This submission was already sent with different contents.";

// Title and message are stored exactly as typed, blanks included; they must hold more than blanks.
const NEW_ANNOUNCEMENT = {
  submission_id: t.string({ required: true, max: 100 }),
  title: t.string({ required: true, max: 160 }),
  body: t.string({ required: true, max: 10000 }),
  category: t.enum(ANNOUNCEMENT_CATEGORIES, { required: true }),
  target: t.enum(["customers", "all"], { required: true }),
  customer_ids: t.list(t.integer({ min: 1 }), { default: [] }),
};
const PAGE = { offset: t.integer({ min: 0 }) };

const newestFirst = (a, b) => (a.created_at === b.created_at ? b.id - a.id : a.created_at < b.created_at ? 1 : -1);

/** The chosen customers' ids, each checked to exist; duplicates count once. */
function checkedCustomerIds(store, { target, customer_ids: ids }) {
  if (target === "all") return [];
  if (ids.length === 0) throw validationFailure([fieldError(["body", "customer_ids"], "too_short", NO_CUSTOMER_CHOSEN)]);
  const unique = [...new Set(ids)];
  const unknown = ids.findIndex((id) => !store.customers.get(id));
  if (unknown >= 0) throw validationFailure([fieldError(["body", "customer_ids", unknown], "value_error", UNKNOWN_CUSTOMER)]);
  return unique;
}

/** Counts of every listed announcement, read from their receipts in one pass. */
function deliveryCounts(store, announcementIds) {
  const counts = new Map(
    announcementIds.map((id) => [id, { recipients: 0, delivered: 0, read: 0, dismissed: 0, suppressed: 0 }]),
  );
  for (const receipt of store.table(ANNOUNCEMENT_RECEIPTS).all()) {
    const entry = counts.get(receipt.announcement_id);
    if (!entry) continue;
    entry.recipients += 1;
    if (receipt.suppressed) {
      entry.suppressed += 1;
      continue;
    }
    if (receipt.delivered_at) entry.delivered += 1;
    if (receipt.read_at || receipt.dismissed_at) entry.read += 1;
    if (receipt.dismissed_at) entry.dismissed += 1;
  }
  return counts;
}

function historyEntry(announcement, counts) {
  const { id, title, body, category, created_at, audience } = announcement;
  return { id, title, body, category, created_at, audience, ...counts };
}

function receiptEntry({ customer_id, auth_user_id, delivered_at, read_at, dismissed_at, suppressed }) {
  return { customer_id, auth_user_id, delivered_at, read_at, dismissed_at, suppressed };
}

export const routes = [
  {
    method: "GET",
    path: "/console/announcements",
    access: "operator",
    query: PAGE,
    handler({ store, queryInput }) {
      const offset = queryInput.offset ?? 0;
      const page = store
        .table(ANNOUNCEMENTS)
        .all()
        .sort(newestFirst)
        .slice(offset, offset + PAGE_SIZE);
      const counts = deliveryCounts(
        store,
        page.map((announcement) => announcement.id),
      );
      return page.map((announcement) => historyEntry(announcement, counts.get(announcement.id)));
    },
  },
  {
    method: "POST",
    path: "/console/announcements",
    access: "operator",
    body: NEW_ANNOUNCEMENT,
    handler({ store, user, input }) {
      return audited(store, { operator: user, action: "send_announcement", customer: null }, () => {
        const customerIds = checkedCustomerIds(store, input);
        const { submission_id: submissionId, title, body, category, target } = input;
        const fingerprint = JSON.stringify([title, body, category, target, customerIds]);
        const submissions = store.collection(ANNOUNCEMENT_SUBMISSIONS);
        const earlier = submissions.get(submissionId);
        if (earlier) {
          if (earlier.fingerprint !== fingerprint) throw new HttpError(409, SUBMISSION_REUSED);
          // The same reviewed form sent again: the first send stands.
          return reply(200, { id: earlier.announcement_id });
        }
        const audience = target === "all" ? { target: "all" } : { target: "customers", customer_ids: customerIds };
        const announcement = sendAnnouncement(store, { title, body, category, audience, created_at: store.now().toISOString() });
        submissions.set(submissionId, { announcement_id: announcement.id, fingerprint });
        return created({ id: announcement.id });
      });
    },
  },
  {
    method: "GET",
    path: "/console/announcements/:id/receipts",
    access: "operator",
    query: PAGE,
    handler({ store, params, queryInput }) {
      const announcement = store.table(ANNOUNCEMENTS).get(params.id);
      if (!announcement) throw new HttpError(404, NOT_FOUND);
      const offset = queryInput.offset ?? 0;
      return store
        .table(ANNOUNCEMENT_RECEIPTS)
        .where((receipt) => receipt.announcement_id === announcement.id)
        .sort((a, b) => a.id - b.id)
        .slice(offset, offset + PAGE_SIZE)
        .map(receiptEntry);
    },
  },
];
