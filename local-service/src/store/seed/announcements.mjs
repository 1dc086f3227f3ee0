// The service's announcements to every customer, with each user's read receipts.
export const ANNOUNCEMENTS = "announcements";

export default {
  name: ANNOUNCEMENTS,
  seed(store, context) {
    store.collection(ANNOUNCEMENTS, () => ({
      items: [{ id: 1, title: "Announcements arrive in VELMORA", body: "Read and dismiss messages from Menu.", created_at: context.at(-12) }],
      // user id → ids the user has read or dismissed
      receipts: new Map(),
      nextId: 2,
    }));
  },
  grow(store, context, { count }) {
    const inbox = store.collection(ANNOUNCEMENTS);
    for (let index = 0; index < count; index += 1) {
      inbox.items.push({ id: inbox.nextId++, title: `Benchmark announcement ${index + 1}`, body: "Seeded for measurements.", created_at: context.at(-index / 24) });
    }
  },
};
