import type { ConsoleAccountDeletionRequest } from "../api/consoleRecords";
import { ConsoleSectionHeading } from "./ConsoleSectionHeading";

export interface ConsoleDeletionRequestsProps {
  /** Opens the customer list filtered on the request's customer. */
  onOpenCustomer: (request: ConsoleAccountDeletionRequest) => void;
}

export function ConsoleDeletionRequests(_props: ConsoleDeletionRequestsProps) {
  return (
    <ConsoleSectionHeading title="Account Deletion Requests">
      Review authenticated requests before the existing permanent customer-deletion process is allowed to run.
    </ConsoleSectionHeading>
  );
}
