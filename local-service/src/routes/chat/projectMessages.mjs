// The project conversations of earlier versions, still readable and writable
// by the project's customer: paged like the business chat, sends stored once
// per request key.
import { scopedFind } from "../../access.mjs";
import { noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { PROJECT_CHAT_MESSAGES, chatMessage } from "../../store/seed/chat.mjs";
import { SEND_BODY, earlierSend, pageBefore, publicMessage } from "./messages.mjs";

const NOT_FOUND = "Project not found.";

export const routes = [
  {
    method: "GET",
    path: "/field-forms/projects/:projectId/messages",
    query: { before: t.integer({ min: 1 }) },
    handler({ store, customer, params, queryInput }) {
      const project = scopedFind(store.table(PROJECTS), customer, params.projectId, NOT_FOUND);
      const messages = store.table(PROJECT_CHAT_MESSAGES).where((message) => message.project_id === project.id);
      return pageBefore(messages, queryInput.before).map((message) => publicMessage(store, customer, message));
    },
  },
  {
    method: "POST",
    path: "/field-forms/projects/:projectId/messages",
    body: { body: SEND_BODY.body, request_key: SEND_BODY.request_key },
    handler({ store, customer, user, params, input }) {
      const project = scopedFind(store.table(PROJECTS), customer, params.projectId, NOT_FOUND);
      const table = store.table(PROJECT_CHAT_MESSAGES);
      if (!earlierSend(table, customer, user, input.request_key)) {
        const fields = {
          customerId: customer.id,
          businessId: project.business_id,
          senderId: user.tenant_user_id,
          body: input.body,
        };
        table.insert({
          ...chatMessage({ ...fields, createdAt: store.now().toISOString(), requestKey: input.request_key }),
          project_id: project.id,
        });
      }
      return noContent();
    },
  },
];
