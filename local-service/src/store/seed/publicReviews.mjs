// The reviews the public landing page shows.
export const PUBLIC_REVIEWS = "public-reviews";

export default {
  name: PUBLIC_REVIEWS,
  seed(store) {
    store.collection(PUBLIC_REVIEWS).set("list", [
      {
        body: "We stopped keeping the schedule on a whiteboard.\nEvery crew lead sees the same plan now.",
        rating: 5,
        display_name: "Marisol T.",
        company_name: "Ridgeline Remodeling",
      },
      {
        body: "Follow-ups used to live in my head. Now they live on the lead, where the office can see them too.",
        rating: 4,
        display_name: "Dev P.",
        company_name: "Canyon Electric",
      },
    ]);
  },
};
