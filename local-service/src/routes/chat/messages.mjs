// The business chat: each business's General channel and direct messages
// between two of its members, who may write to whom, and the switch of who may
// start a direct conversation. People are named by their tenant_user_id.
import { HttpError, noContent } from "../../http.mjs";
import { standingOf } from "../../access.mjs";
import { t } from "../../validation.mjs";
import { PERMISSION_OVERRIDES } from "../../store/seed/workforce.mjs";
import { CHAT_MESSAGES, chatMessage } from "../../store/seed/chat.mjs";
import { notifyRecipients } from "./notifications.mjs";
import { activeMembers, requireBusiness } from "./chatMembers.mjs";

export const PAGE_SIZE = 100;
export const MAX_BODY_LENGTH = 4000;
const NOT_ALLOWED = "You cannot message this person.";

const BUSINESS_QUERY = { business_id: t.integer({ required: true, min: 1 }) };
const MESSAGES_QUERY = { ...BUSINESS_QUERY, peer_id: t.integer({ min: 1 }), before: t.integer({ min: 1 }) };
const SEND_QUERY = { ...BUSINESS_QUERY, peer_id: t.integer({ min: 1 }) };
export const SEND_BODY = {
  // Stored exactly as typed: the text only has to hold something besides blanks.
  body: t.string({ required: true, max: MAX_BODY_LENGTH }),
  request_key: t.string({ required: true, trim: true, min: 1, max: 100 }),
  recipient_id: t.integer({ nullable: true, min: 1 }),
};

/** Administrators and foremen may start direct conversations unless switched otherwise. */
export function mayInitiate(store, user) {
  const override = store.collection(PERMISSION_OVERRIDES).get(user.id)?.chat_initiate;
  return typeof override === "boolean" ? override : standingOf(user) !== "employee";
}

/** The owner manages everyone else's switch; administrators manage the members below them. */
function canManage(viewer, person) {
  if (viewer.id === person.id) return false;
  const viewerStanding = standingOf(viewer);
  if (viewerStanding === "owner") return true;
  return viewerStanding === "admin" && ["foreman", "employee"].includes(standingOf(person));
}

function isDirectBetween(message, a, b) {
  return (message.sender_id === a && message.recipient_id === b) || (message.sender_id === b && message.recipient_id === a);
}

function conversationOf(store, businessId, viewer, peerId) {
  return store
    .table(CHAT_MESSAGES)
    .where(
      (message) =>
        message.business_id === businessId &&
        (peerId == null ? message.recipient_id === null : isDirectBetween(message, viewer.tenant_user_id, peerId)),
    );
}

function hasConversation(store, businessId, viewer, peerId) {
  return store
    .table(CHAT_MESSAGES)
    .all()
    .some((message) => message.business_id === businessId && isDirectBetween(message, viewer.tenant_user_id, peerId));
}

/** A member may write to a person who started with them, or to anyone when they may start conversations. */
function canMessage(store, businessId, viewer, person) {
  if (person.id === viewer.id || person.is_active === false) return false;
  return mayInitiate(store, viewer) || hasConversation(store, businessId, viewer, person.tenant_user_id);
}

function requirePeer(store, customer, businessId, viewer, peerId) {
  const peer = activeMembers(store, customer, businessId).find((user) => user.tenant_user_id === peerId);
  if (!peer || peer.id === viewer.id) throw new HttpError(404, "Person not found.");
  return peer;
}

/** The page of `messages` that ends just before the message id `before` (the latest page without it), oldest first. */
export function pageBefore(messages, before) {
  const page = messages.filter((message) => before == null || message.id < before).sort((a, b) => a.id - b.id);
  return page.slice(-PAGE_SIZE);
}

/** A sender's earlier send with this request key, if one reached the service already. */
export function earlierSend(table, customer, user, requestKey) {
  return (
    table.where(
      (message) =>
        message.customer_id === customer.id && message.sender_id === user.tenant_user_id && message.request_key === requestKey,
    )[0] ?? null
  );
}

export function publicMessage(store, customer, message) {
  const sender = store.usersOf(customer.id).find((user) => user.tenant_user_id === message.sender_id);
  return {
    id: message.id,
    body: message.body,
    sender_name: sender?.full_name ?? "Former member",
    created_at: message.created_at,
  };
}

export const routes = [
  {
    method: "GET",
    path: "/chat/people",
    role: "employee",
    area: null,
    query: BUSINESS_QUERY,
    handler({ store, customer, user, queryInput }) {
      const businessId = requireBusiness(store, customer, user, queryInput.business_id).id;
      const people = activeMembers(store, customer, businessId)
        .filter((person) => person.id !== user.id)
        .sort((a, b) => a.full_name.localeCompare(b.full_name))
        .map((person) => ({
          id: person.tenant_user_id,
          name: person.full_name,
          can_message: canMessage(store, businessId, user, person),
          has_conversation: hasConversation(store, businessId, user, person.tenant_user_id),
          may_initiate: mayInitiate(store, person),
          can_manage_permission: canManage(user, person),
        }));
      return { people, may_initiate: mayInitiate(store, user) };
    },
  },
  {
    method: "GET",
    path: "/chat/messages",
    role: "employee",
    area: null,
    query: MESSAGES_QUERY,
    handler({ store, customer, user, queryInput }) {
      const businessId = requireBusiness(store, customer, user, queryInput.business_id).id;
      const peerId = queryInput.peer_id ?? null;
      if (peerId != null) requirePeer(store, customer, businessId, user, peerId);
      return pageBefore(conversationOf(store, businessId, user, peerId), queryInput.before).map((message) =>
        publicMessage(store, customer, message),
      );
    },
  },
  {
    method: "POST",
    path: "/chat/messages",
    role: "employee",
    area: null,
    query: SEND_QUERY,
    body: SEND_BODY,
    handler({ store, customer, user, queryInput, input }) {
      const businessId = requireBusiness(store, customer, user, queryInput.business_id).id;
      const peerId = queryInput.peer_id ?? null;
      if ((input.recipient_id ?? null) !== peerId) throw new HttpError(400, "The recipient does not match the conversation.");
      if (peerId != null && !canMessage(store, businessId, user, requirePeer(store, customer, businessId, user, peerId)))
        throw new HttpError(403, NOT_ALLOWED);
      const table = store.table(CHAT_MESSAGES);
      // A retry of a send that reached us already (same sender, same key) stores nothing new.
      if (!earlierSend(table, customer, user, input.request_key)) {
        const stored = table.insert(
          chatMessage({
            customerId: customer.id,
            businessId,
            senderId: user.tenant_user_id,
            recipientId: peerId,
            body: input.body,
            createdAt: store.now().toISOString(),
            requestKey: input.request_key,
          }),
        );
        const readers = activeMembers(store, customer, businessId).filter((person) => person.id !== user.id);
        notifyRecipients(store, stored, peerId === null ? readers : readers.filter((person) => person.tenant_user_id === peerId));
      }
      return noContent();
    },
  },
  {
    method: "PUT",
    path: "/chat/permissions/:tenantUserId",
    role: "employee",
    area: null,
    query: BUSINESS_QUERY,
    body: { may_initiate: t.boolean({ required: true }) },
    handler({ store, customer, user, params, queryInput, input }) {
      const businessId = requireBusiness(store, customer, user, queryInput.business_id).id;
      const standing = standingOf(user);
      if (standing !== "owner" && standing !== "admin")
        throw new HttpError(403, "Only the owner or an administrator can change chat permissions.");
      const target = activeMembers(store, customer, businessId).find(
        (person) => String(person.tenant_user_id) === params.tenantUserId,
      );
      if (!target) throw new HttpError(404, "Person not found.");
      if (!canManage(user, target)) throw new HttpError(403, "Only the owner can change this person’s chat permission.");
      const overrides = store.collection(PERMISSION_OVERRIDES);
      overrides.set(target.id, { ...(overrides.get(target.id) ?? {}), chat_initiate: input.may_initiate });
      return noContent();
    },
  },
];
