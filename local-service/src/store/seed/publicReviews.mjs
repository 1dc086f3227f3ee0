// The reviews the public landing page shows: those operators published from the
// reviews customers send (which start empty), then the seeded list.
export const PUBLIC_REVIEWS = "public-reviews";
/** The reviews customers send from their settings, private until an operator publishes one. */
export const REVIEWS = "reviews";

/** The published reviews as the public landing page shows them, the latest approval first. */
export function publishedReviews(store) {
  return store
    .table(REVIEWS)
    .where((review) => review.published === true)
    .sort((a, b) => (b.published_at ?? "").localeCompare(a.published_at ?? "") || b.id - a.id)
    .map(({ body, rating, display_name, company_name }) => ({ body, rating, display_name, company_name }));
}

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
