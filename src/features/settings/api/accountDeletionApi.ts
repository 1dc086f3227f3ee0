// The owner's account deletion request: read back, and filed for an operator's decision.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export interface AccountDeletionRequest {
  /** "pending" while an operator has not decided; any other value is a decision. */
  status: string;
  created_at: string;
}

export const accountDeletionKeys = {
  request: ["account-deletion-request"] as const,
};

/** The account's request, or null when there is none. */
export async function getAccountDeletionRequest(): Promise<AccountDeletionRequest | null> {
  return (await apiRequest<AccountDeletionRequest | null | undefined>("/settings/account-deletion-request")) ?? null;
}

/** Files a new request; the answer is not read. */
export async function requestAccountDeletion(): Promise<void> {
  await apiRequest("/settings/account-deletion-request", { method: "POST" });
}

export function accountDeletionRequestQueryOptions() {
  return queryOptions({ queryKey: accountDeletionKeys.request, queryFn: getAccountDeletionRequest });
}

export function useAccountDeletionRequest() {
  return useQuery(accountDeletionRequestQueryOptions());
}
