// The search text with which a deletion request opens the customer list.
import type { ConsoleAccountDeletionRequest } from "@/features/console/api/consoleRecords";

/** The request's e-mail address, or its customer name when the address is empty. */
export function handoffSearchText(request: Pick<ConsoleAccountDeletionRequest, "email" | "customer_name">): string {
  return request.email ? request.email : (request.customer_name ?? "");
}
