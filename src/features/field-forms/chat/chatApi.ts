/**
 * The business chat as the service serves it: the people of a business, the
 * pages of a conversation (General, direct, or a project's earlier chat), the
 * sends and the conversation a chat notification points at.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

/** How often the page asks for news while it is visible. */
export const CHAT_POLL_MS = 5000;
/** A full page: a page this long may have older messages before it. */
export const CHAT_PAGE_SIZE = 100;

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

export interface ChatMessage {
  id: number;
  body: string;
  sender_name: string;
  created_at: string;
}

export interface ChatNotificationOpen {
  business_id: number;
  peer_id: number | null;
}

export const chatKeys = {
  /** Every business's people list (the employees page's writes change them all). */
  allPeople: ["chat-people"] as const,
  people: (businessId: number) => ["chat-people", businessId] as const,
  businessConversation: (businessId: number, peerId: number | null) => ["business-chat", businessId, peerId] as const,
  businessPage: (businessId: number, peerId: number | null, before: number | null) => ["business-chat", businessId, peerId, before] as const,
  projectConversation: (projectId: number) => ["project-chat", projectId] as const,
  projectPage: (projectId: number, before: number | null) => ["project-chat", projectId, before] as const,
  notification: (notificationId: string) => ["chat-notification", notificationId] as const,
};

export function getChatPeople(businessId: number): Promise<ChatPeople> {
  return apiRequest<ChatPeople>(`/chat/people?${new URLSearchParams({ business_id: String(businessId) })}`);
}

export function chatPeopleQueryOptions(businessId: number) {
  return queryOptions({ queryKey: chatKeys.people(businessId), queryFn: () => getChatPeople(businessId) });
}

/** The people list of a business; the employees page reads it too. */
export function useChatPeople(businessId: number, options: QueryReaderOptions<ChatPeople, ReturnType<typeof chatKeys.people>> = {}) {
  return useQuery({ ...chatPeopleQueryOptions(businessId), ...options });
}

/** Switches whether a person may start direct messages in a business (the employees page's switch). */
export async function setChatPermission(tenantUserId: number, businessId: number, mayInitiate: boolean): Promise<void> {
  const query = new URLSearchParams({ business_id: String(businessId) });
  await apiRequest(`/chat/permissions/${tenantUserId}?${query}`, { method: "PUT", body: JSON.stringify({ may_initiate: mayInitiate }) });
}

/** Where a conversation lives: a business (General when `peerId` is null) or an earlier project chat. */
export type ChatConversation = { businessId: number; peerId: number | null } | { projectId: number };

function conversationQuery(conversation: ChatConversation, before: number | null): URLSearchParams {
  const query = new URLSearchParams();
  if ("businessId" in conversation) {
    query.set("business_id", String(conversation.businessId));
    if (conversation.peerId !== null) query.set("peer_id", String(conversation.peerId));
  }
  if (before !== null) query.set("before", String(before));
  return query;
}

function projectMessagesPath(projectId: number): string {
  return `/field-forms/projects/${encodeURIComponent(String(projectId))}/messages`;
}

export function getChatMessages(conversation: ChatConversation, before: number | null): Promise<ChatMessage[]> {
  const query = conversationQuery(conversation, before).toString();
  const path = "businessId" in conversation ? "/chat/messages" : projectMessagesPath(conversation.projectId);
  return apiRequest<ChatMessage[]>(query ? `${path}?${query}` : path);
}

/** The key prefix of every page of one conversation (what a send refreshes). */
export function conversationKey(conversation: ChatConversation) {
  return "businessId" in conversation
    ? chatKeys.businessConversation(conversation.businessId, conversation.peerId)
    : chatKeys.projectConversation(conversation.projectId);
}

export function chatPageQueryOptions(conversation: ChatConversation, before: number | null) {
  const queryKey =
    "businessId" in conversation
      ? chatKeys.businessPage(conversation.businessId, conversation.peerId, before)
      : chatKeys.projectPage(conversation.projectId, before);
  return queryOptions<ChatMessage[]>({ queryKey, queryFn: () => getChatMessages(conversation, before), retry: false });
}

/** Sends the text exactly as typed; the request key lets the service store a retried send once. */
export function sendChatMessage(conversation: ChatConversation, body: string, requestKey: string): Promise<unknown> {
  if ("businessId" in conversation) {
    const query = conversationQuery(conversation, null);
    return apiRequest(`/chat/messages?${query}`, {
      method: "POST",
      body: JSON.stringify({ body, request_key: requestKey, recipient_id: conversation.peerId }),
    });
  }
  return apiRequest(projectMessagesPath(conversation.projectId), { method: "POST", body: JSON.stringify({ body, request_key: requestKey }) });
}

export function getChatNotificationOpen(notificationId: string): Promise<ChatNotificationOpen> {
  return apiRequest<ChatNotificationOpen>(`/chat/notifications/open/${encodeURIComponent(notificationId)}`);
}

export function chatNotificationQueryOptions(notificationId: string) {
  return queryOptions({ queryKey: chatKeys.notification(notificationId), queryFn: () => getChatNotificationOpen(notificationId), retry: false });
}
