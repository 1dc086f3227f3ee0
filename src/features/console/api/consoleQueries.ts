// Query keys, query options and the invalidation table of the operator console.
import { queryOptions, useQuery, type QueryClient } from "@tanstack/react-query";
import type { ConsoleId } from "./consoleRecords";
import {
  getAccountDeletionRequests,
  getAnnouncementReceipts,
  getConsoleAnnouncements,
  getConsoleCustomers,
  getConsoleImprovements,
  getConsoleReviews,
  getCustomerDeletionPreview,
} from "./consoleApi";

/** Announcement history and delivery details follow the service while they are shown. */
export const CONSOLE_POLL_INTERVAL_MS = 15_000;
const IMPROVEMENTS_STALE_MS = 30_000;

export const consoleKeys = {
  customers: () => ["console-customers"] as const,
  customerDeletion: (customerId: ConsoleId) => ["console-customer-deletion", customerId] as const,
  accountDeletionRequests: () => ["console-account-deletion-requests"] as const,
  /** Every history page; a page is `announcements(offset)`. */
  allAnnouncements: () => ["console-announcements"] as const,
  announcements: (offset: number) => ["console-announcements", offset] as const,
  announcementReceipts: (announcementId: ConsoleId, offset: number) =>
    ["console-announcement-receipts", announcementId, offset] as const,
  reviews: () => ["console-reviews"] as const,
  improvements: () => ["console-improvements"] as const,
};

export const consoleCustomersQuery = () => queryOptions({ queryKey: consoleKeys.customers(), queryFn: getConsoleCustomers });

export function useConsoleCustomers() {
  return useQuery(consoleCustomersQuery());
}

/** Read anew at each opening of the deletion dialog; an earlier answer shows meanwhile. */
export const customerDeletionPreviewQuery = (customerId: ConsoleId) =>
  queryOptions({
    queryKey: consoleKeys.customerDeletion(customerId),
    queryFn: () => getCustomerDeletionPreview(customerId),
    staleTime: 0,
    refetchOnMount: "always",
  });

export function useCustomerDeletionPreview(customerId: ConsoleId) {
  return useQuery(customerDeletionPreviewQuery(customerId));
}

export const accountDeletionRequestsQuery = () =>
  queryOptions({ queryKey: consoleKeys.accountDeletionRequests(), queryFn: getAccountDeletionRequests });

export const consoleAnnouncementsQuery = (offset: number) =>
  queryOptions({
    queryKey: consoleKeys.announcements(offset),
    queryFn: () => getConsoleAnnouncements(offset),
    refetchInterval: CONSOLE_POLL_INTERVAL_MS,
  });

export const announcementReceiptsQuery = (announcementId: ConsoleId, offset: number) =>
  queryOptions({
    queryKey: consoleKeys.announcementReceipts(announcementId, offset),
    queryFn: () => getAnnouncementReceipts(announcementId, offset),
    refetchInterval: CONSOLE_POLL_INTERVAL_MS,
  });

export const consoleReviewsQuery = () => queryOptions({ queryKey: consoleKeys.reviews(), queryFn: getConsoleReviews });

export const consoleImprovementsQuery = () =>
  queryOptions({ queryKey: consoleKeys.improvements(), queryFn: getConsoleImprovements, staleTime: IMPROVEMENTS_STALE_MS });

export type ConsoleWrite =
  | "setCustomerEnabled"
  | "deleteConsoleCustomer"
  | "approveAccountDeletionRequest"
  | "denyAccountDeletionRequest"
  | "createConsoleAnnouncement"
  | "setReviewPublished"
  | "updateImprovementStatus"
  | "deleteConsoleImprovement";

/**
 * What each successful write invalidates (a key covers every key it begins
 * with), and whether the write counts as running until the lists on screen
 * have been read again, so that the next click starts from the new state.
 */
export const CONSOLE_INVALIDATION: Record<ConsoleWrite, { keys: readonly (readonly unknown[])[]; awaitReread: boolean }> = {
  setCustomerEnabled: { keys: [consoleKeys.customers()], awaitReread: false },
  deleteConsoleCustomer: { keys: [consoleKeys.customers()], awaitReread: false },
  approveAccountDeletionRequest: { keys: [consoleKeys.accountDeletionRequests()], awaitReread: true },
  denyAccountDeletionRequest: { keys: [consoleKeys.accountDeletionRequests()], awaitReread: true },
  createConsoleAnnouncement: { keys: [consoleKeys.allAnnouncements()], awaitReread: true },
  setReviewPublished: { keys: [consoleKeys.reviews()], awaitReread: true },
  updateImprovementStatus: { keys: [consoleKeys.improvements()], awaitReread: false },
  deleteConsoleImprovement: { keys: [consoleKeys.improvements(), consoleKeys.customers()], awaitReread: true },
};

/** Invalidates a write's lists; resolves once they were read again when the write waits for that. */
export async function afterConsoleWrite(client: QueryClient, write: ConsoleWrite): Promise<void> {
  const { keys, awaitReread } = CONSOLE_INVALIDATION[write];
  const reread = Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
  if (awaitReread) await reread;
}
