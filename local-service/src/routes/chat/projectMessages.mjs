// The project conversations of earlier versions, still readable and writable
// by those who may see the project: paged like the business chat, sends stored
// once per request key.
import { noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { requireVisibleProject } from "../../shared/projectAccess.mjs";
import { PROJECT_CHAT_MESSAGES, chatMessage } from "../../store/seed/chat.mjs";
import { SEND_BODY, earlierSend, pageBefore, publicMessage } from "./messages.mjs";

export const routes = [
  {
    method: "GET",
    path: "/field-forms/projects/:projectId/messages",
    role: "employee",
    area: null,
    query: { before: t.integer({ min: 1 }) },
    handler(context) {
      const { store, customer, params, queryInput } = context;
      const project = requireVisibleProject(context, params.projectId);
      const messages = store.table(PROJECT_CHAT_MESSAGES).where((message) => message.project_id === project.id);
      return pageBefore(messages, queryInput.before).map((message) => publicMessage(store, customer, message));
    },
  },
  {
    method: "POST",
    path: "/field-forms/projects/:projectId/messages",
    role: "employee",
    area: null,
    body: { body: SEND_BODY.body, request_key: SEND_BODY.request_key },
    handler(context) {
      const { store, customer, user, params, input } = context;
      const project = requireVisibleProject(context, params.projectId);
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
