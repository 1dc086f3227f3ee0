/** The chat's one write: a message sent to a conversation, whose pages are then read again. */
import { writeOptions } from "@/records/resourceWrite";
import { conversationKey, sendChatMessage, type ChatConversation } from "./chatApi";

export interface ChatSend {
  conversation: ChatConversation;
  body: string;
  requestKey: string;
}

export const chatWrites = {
  send: writeOptions({
    write: ({ conversation, body, requestKey }: ChatSend) => sendChatMessage(conversation, body, requestKey),
    failureText: "Message not sent.",
    refreshes: ({ conversation }) => [conversationKey(conversation)],
  }),
};
