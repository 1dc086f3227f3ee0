// What an operator may do with a review on the public website.
import type { ConsoleReview } from "@/features/console/api/consoleRecords";

export type ReviewPublicationAction = "approve" | "remove";

/**
 * A published review can always be taken off the website, even one the
 * service reports as published without its author's consent; only a
 * consented review can be approved.
 */
export function reviewPublicationAction(
  review: Pick<ConsoleReview, "published" | "publication_consent">,
): ReviewPublicationAction | null {
  if (review.published) return "remove";
  return review.publication_consent ? "approve" : null;
}
