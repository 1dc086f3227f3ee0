/**
 * The operator console's writes and the lists each one refreshes. Where the
 * table says so, a write counts as running until the lists on screen have been
 * read again, so that the next click starts from the new state; the others end
 * with the service's answer and the lists follow.
 */
import type { QueryKey } from "@tanstack/react-query";
import { writeOptions, type WriteOptions } from "@/records/resourceWrite";
import {
  approveAccountDeletionRequest,
  createConsoleAnnouncement,
  deleteConsoleCustomer,
  deleteConsoleImprovement,
  denyAccountDeletionRequest,
  setCustomerEnabled,
  setReviewPublished,
  updateImprovementStatus,
} from "./consoleApi";
import { consoleKeys } from "./consoleQueries";
import type { ConsoleCustomer, ConsoleId, ConsoleReview, ImprovementStatus, NewConsoleAnnouncement } from "./consoleRecords";

/** What each successful write invalidates (a key covers every key it begins with), and whether it waits for the re-read. */
export const CONSOLE_INVALIDATION = {
  setCustomerEnabled: { keys: [consoleKeys.customers()], awaitReread: false },
  deleteConsoleCustomer: { keys: [consoleKeys.customers()], awaitReread: false },
  approveAccountDeletionRequest: { keys: [consoleKeys.accountDeletionRequests()], awaitReread: true },
  denyAccountDeletionRequest: { keys: [consoleKeys.accountDeletionRequests()], awaitReread: true },
  createConsoleAnnouncement: { keys: [consoleKeys.allAnnouncements()], awaitReread: true },
  setReviewPublished: { keys: [consoleKeys.reviews()], awaitReread: true },
  updateImprovementStatus: { keys: [consoleKeys.improvements()], awaitReread: false },
  deleteConsoleImprovement: { keys: [consoleKeys.improvements(), consoleKeys.customers()], awaitReread: true },
} satisfies Record<string, { keys: readonly QueryKey[]; awaitReread: boolean }>;

export type ConsoleWrite = keyof typeof CONSOLE_INVALIDATION;

type Refresh = Pick<WriteOptions<unknown, unknown>, "refreshes" | "awaitRefresh">;

/** The write's refresh: waited for, or only started as the answer arrives. */
function refreshAfter(write: ConsoleWrite): Refresh {
  const { keys, awaitReread } = CONSOLE_INVALIDATION[write];
  return { refreshes: keys, awaitRefresh: awaitReread };
}

export interface CustomerDeletion {
  customerId: ConsoleId;
  /** The name as the operator typed it. */
  confirmationName: string;
  skipBackup: boolean;
}

export const consoleWrites = {
  /** Suspends the customer's access, or restores it when an operator suspended it. */
  setCustomerEnabled: writeOptions({
    write: (customer: ConsoleCustomer) => setCustomerEnabled(customer.id, customer.access_suspended_by_admin, customer.name),
    failureText: "Customer access could not be changed.",
    ...refreshAfter("setCustomerEnabled"),
  }),
  deleteConsoleCustomer: writeOptions({
    write: ({ customerId, confirmationName, skipBackup }: CustomerDeletion) =>
      deleteConsoleCustomer(customerId, confirmationName, skipBackup),
    failureText: "Customer could not be deleted.",
    ...refreshAfter("deleteConsoleCustomer"),
  }),
  approveAccountDeletionRequest: writeOptions({
    write: (requestId: ConsoleId) => approveAccountDeletionRequest(requestId),
    failureText: "Deletion request could not be approved.",
    ...refreshAfter("approveAccountDeletionRequest"),
  }),
  denyAccountDeletionRequest: writeOptions({
    write: (requestId: ConsoleId) => denyAccountDeletionRequest(requestId),
    failureText: "Deletion request could not be denied.",
    ...refreshAfter("denyAccountDeletionRequest"),
  }),
  createConsoleAnnouncement: writeOptions({
    write: (announcement: NewConsoleAnnouncement) => createConsoleAnnouncement(announcement),
    failureText: "Please try again.",
    ...refreshAfter("createConsoleAnnouncement"),
  }),
  /** Publishes a private review, or takes a published one off the website. */
  setReviewPublished: writeOptions({
    write: (review: ConsoleReview) => setReviewPublished(review.id, !review.published),
    failureText: "Review could not be changed.",
    ...refreshAfter("setReviewPublished"),
  }),
  updateImprovementStatus: writeOptions({
    write: ({ improvementId, status }: { improvementId: ConsoleId; status: ImprovementStatus }) =>
      updateImprovementStatus(improvementId, status),
    failureText: "Status could not be updated. Please try again.",
    ...refreshAfter("updateImprovementStatus"),
  }),
  deleteConsoleImprovement: writeOptions({
    write: (improvementId: ConsoleId) => deleteConsoleImprovement(improvementId),
    failureText: "Improvement could not be deleted.",
    ...refreshAfter("deleteConsoleImprovement"),
  }),
};
