// What the page says when the service no longer shows the user a listed
// document or folder: the service answers "not found" alike for a record that
// is gone and for one the user may no longer see, and on this page it is most
// often the owner limiting a folder, so the message speaks of access.
import { ApiError } from "@/lib/api";

export const documentAccessChanged = (title: string) => `Your access to “${title}” has changed, so it is no longer listed.`;

export const folderAccessChanged = (name: string) =>
  `Your access to the folder “${name}” has changed, so it is no longer listed.`;

/** The service no longer shows the record to this user. */
export function isNoLongerShown(failure: unknown): boolean {
  return failure instanceof ApiError && failure.status === 404;
}

/** The service refused the action: a right of the user's may have been withdrawn. */
export function isRefused(failure: unknown): boolean {
  return failure instanceof ApiError && failure.status === 403;
}
