/**
 * The people of a business as the chat sees them, and who may start direct
 * messages: read by the chat page and switched on the employees page.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

export interface ChatPerson {
  id: number;
  name: string;
  can_message: boolean;
  has_conversation: boolean;
  may_initiate: boolean;
  can_manage_permission: boolean;
}

export interface ChatPeople {
  people: ChatPerson[];
  may_initiate: boolean;
}

export const chatPeopleKeys = {
  /** Every business's people list (the employees page's writes change them all). */
  all: ["chat-people"] as const,
  ofBusiness: (businessId: number) => [...chatPeopleKeys.all, businessId] as const,
};

export function getChatPeople(businessId: number): Promise<ChatPeople> {
  return apiRequest<ChatPeople>(`/chat/people?${new URLSearchParams({ business_id: String(businessId) })}`);
}

export function chatPeopleQueryOptions(businessId: number) {
  return queryOptions({ queryKey: chatPeopleKeys.ofBusiness(businessId), queryFn: () => getChatPeople(businessId) });
}

export function useChatPeople(
  businessId: number,
  options: QueryReaderOptions<ChatPeople, ReturnType<typeof chatPeopleKeys.ofBusiness>> = {},
) {
  return useQuery({ ...chatPeopleQueryOptions(businessId), ...options });
}

/** Switches whether a person may start direct messages in a business (the employees page's switch). */
export async function setChatPermission(tenantUserId: number, businessId: number, mayInitiate: boolean): Promise<void> {
  const query = new URLSearchParams({ business_id: String(businessId) });
  await apiRequest(`/chat/permissions/${tenantUserId}?${query}`, {
    method: "PUT",
    body: JSON.stringify({ may_initiate: mayInitiate }),
  });
}
