// When the permanent deletion of a customer may be sent.
import type { CustomerDeletionPreview } from "@/features/console/api/consoleRecords";

/**
 * Only with a preview that says ready, the name typed exactly (case and blanks
 * included, nothing trimmed) and no deletion already running.
 */
export function canConfirmDeletion({
  preview,
  typedName,
  customerName,
  deleting,
}: {
  preview: Pick<CustomerDeletionPreview, "ready"> | undefined;
  typedName: string;
  customerName: string;
  deleting: boolean;
}): boolean {
  return preview?.ready === true && typedName === customerName && !deleting;
}
