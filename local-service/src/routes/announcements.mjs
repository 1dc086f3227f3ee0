// The unread count of the announcements inbox (the shell's dot on the account button).
import { withUser } from "../auth.mjs";
import { objectBody, sendJson, sendValidationError } from "../http.mjs";

const ANNOUNCEMENTS = "announcements";

function seedAnnouncements() {
  return {
    items: [
      {
        id: 1,
        title: "Announcements arrive in VELMORA",
        body: "Read and dismiss messages from Menu.",
        created_at: "2026-12-01T15:00:00Z",
      },
    ],
    // user id → ids the user has read or dismissed
    receipts: new Map(),
    nextId: 2,
  };
}

export function register(router, store, { testControls = false } = {}) {
  const inbox = () => store.collection(ANNOUNCEMENTS, seedAnnouncements);

  router.add(
    "GET",
    "/announcements/unread",
    withUser(store, ({ res, user }) => {
      const { items, receipts } = inbox();
      const seen = receipts.get(user.id) ?? new Set();
      sendJson(res, 200, { count: items.filter((item) => !seen.has(item.id)).length });
    }),
  );

  if (!testControls) return;

  // Test-only: mark every announcement read for a user ({email}).
  router.add("POST", "/__test__/announcements/read-all", ({ res, body }) => {
    const user = store.findUserByEmail(objectBody(body)?.email);
    if (!user) return sendValidationError(res, [{ loc: ["body", "email"], type: "missing", msg: "Unknown account" }]);
    const { items, receipts } = inbox();
    receipts.set(user.id, new Set(items.map((item) => item.id)));
    sendJson(res, 200, { count: 0 });
  });
}
