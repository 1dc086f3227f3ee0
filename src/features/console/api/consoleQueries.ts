// Query keys and query options of the operator console.
import { queryOptions, useQuery } from "@tanstack/react-query";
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
