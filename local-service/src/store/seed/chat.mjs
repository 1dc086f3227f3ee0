// The business chat: a long General channel in the demo's first business, a
// few direct conversations (one over several lines), and a short General in
// the other customers' businesses. Members are named by their tenant_user_id.
import { PROJECTS } from "./projects.mjs";

export const CHAT_MESSAGES = "chat-messages";
export const PROJECT_CHAT_MESSAGES = "project-chat-messages";
export const DEMO_GENERAL_SIZE = 10_000;

const GENERAL_LINES = [
  "Crew meeting at the yard at 7.",
  "Shingles for the Miller job arrive Thursday.",
  "Who has the long ladder?",
  "Reminder: safety glasses on the cut saw.",
  "Dumpster swap is booked for Friday morning.",
];

/** One stored message; `recipient_id` null for General. */
export function chatMessage({ customerId, businessId, senderId, recipientId = null, body, createdAt, requestKey = null }) {
  return {
    customer_id: customerId,
    business_id: businessId,
    sender_id: senderId,
    recipient_id: recipientId,
    body,
    request_key: requestKey,
    created_at: createdAt,
  };
}

function seedMessages(table, context) {
  // Demo customer, Summit Roofing Co. (2): 10,000 General messages over the last 100 days.
  for (let index = 0; index < DEMO_GENERAL_SIZE; index += 1) {
    const daysAgo = ((DEMO_GENERAL_SIZE - index) / DEMO_GENERAL_SIZE) * 100;
    table.insert(
      chatMessage({
        customerId: 1,
        businessId: 2,
        senderId: (index % 5) + 1,
        body: `${GENERAL_LINES[index % GENERAL_LINES.length]} (#${index + 1})`,
        createdAt: context.at(-daysAgo),
      }),
    );
  }
  const direct = [
    [1, 4, "Casey, can you pick up the flashing on your way in?"],
    [4, 1, "Sure.\nWhich colour?\nThe bronze or the black?"],
    [3, 5, "Eli, the tarps are in the blue truck."],
  ];
  direct.forEach(([senderId, recipientId, body], index) =>
    table.insert(chatMessage({ customerId: 1, businessId: 2, senderId, recipientId, body, createdAt: context.at(-1, index) })),
  );
  table.insert(
    chatMessage({
      customerId: 1,
      businessId: 3,
      senderId: 1,
      body: "Canyon crew: plans are in the office.",
      createdAt: context.at(-2),
    }),
  );
  table.insert(
    chatMessage({ customerId: 2, businessId: 5, senderId: 1, body: "Dock repairs start Monday.", createdAt: context.at(-2) }),
  );
  table.insert(
    chatMessage({
      customerId: 3,
      businessId: 9,
      senderId: 1,
      body: "Welcome to the test plumbing chat.",
      createdAt: context.at(-2),
    }),
  );
}

export default {
  name: CHAT_MESSAGES,
  seed(store, context) {
    // What the messages need of other tables is read now; the 10,000 messages are built on first use.
    const project = store.table(PROJECTS).where((entry) => entry.customer_id === 1)[0];
    store.seedOnFirstUse([CHAT_MESSAGES], (seeded) => seedMessages(seeded.table(CHAT_MESSAGES), context));
    // An earlier version's conversation on the demo's first project.
    if (project) {
      const projectChat = store.table(PROJECT_CHAT_MESSAGES);
      const fields = { customerId: 1, businessId: project.business_id, createdAt: context.at(-300) };
      projectChat.insert({
        ...chatMessage({ ...fields, senderId: 1, body: "Permit is approved; framing starts next week." }),
        project_id: project.id,
      });
    }
  },
};
