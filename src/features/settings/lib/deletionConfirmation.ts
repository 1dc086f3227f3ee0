// The typed confirmation of an account deletion request.

export const DELETION_CONFIRMATION_WORD = "DELETE";

/** Exactly the word in capitals, nothing around it, while nothing is being sent. */
export function canSubmitDeletionRequest(typed: string, sending: boolean): boolean {
  return typed === DELETION_CONFIRMATION_WORD && !sending;
}

/** Whether the read request still awaits an operator's decision. */
export function isDeletionPending(request: { status: string } | null | undefined): boolean {
  return request?.status === "pending";
}
