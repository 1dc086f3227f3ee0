/**
 * The business chat as the service serves it: the pages of a conversation
 * (General, direct, or a project's earlier chat), the sends and the
 * conversation a chat notification points at. The people of a business are
 * in records/chatPeople.
 */
import { queryOptions } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

/** How often the page asks for news while it is visible. */
export const CHAT_POLL_MS = 5000;
/** A full page: a page this long may have older messages before it. */
export const CHAT_PAGE_SIZE = 100;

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
  businessConversation: (businessId: number, peerId: number | null) => ["business-chat", businessId, peerId] as const,
  businessPage: (businessId: number, peerId: number | null, before: number | null) =>
    ["business-chat", businessId, peerId, before] as const,
  projectConversation: (projectId: number) => ["project-chat", projectId] as const,
  projectPage: (projectId: number, before: number | null) => ["project-chat", projectId, before] as const,
  notification: (notificationId: string) => ["chat-notification", notificationId] as const,
};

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
  return apiRequest(projectMessagesPath(conversation.projectId), {
    method: "POST",
    body: JSON.stringify({ body, request_key: requestKey }),
  });
}

export function getChatNotificationOpen(notificationId: string): Promise<ChatNotificationOpen> {
  return apiRequest<ChatNotificationOpen>(`/chat/notifications/open/${encodeURIComponent(notificationId)}`);
}

export function chatNotificationQueryOptions(notificationId: string) {
  return queryOptions({
    queryKey: chatKeys.notification(notificationId),
    queryFn: () => getChatNotificationOpen(notificationId),
    retry: false,
  });
}
