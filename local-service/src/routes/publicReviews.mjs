// The service's published customer reviews, read by the public landing page
// without a token. Tests can replace the published list.
import { sendJson, sendNoContent, sendValidationError } from "../http.mjs";

const REVIEWS = "public-reviews";

const SEEDED_REVIEWS = [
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
];

export function register(router, store, { testControls = false } = {}) {
  const published = () => {
    const collection = store.collection(REVIEWS);
    if (!collection.has("list")) collection.set("list", SEEDED_REVIEWS.map((review) => ({ ...review })));
    return collection.get("list");
  };

  router.add("GET", "/public/reviews", ({ res }) => {
    sendJson(res, 200, published());
  });

  if (!testControls) return;

  // Test-only: replace the published list (any JSON list, kept as given).
  router.add("PUT", "/__test__/public-reviews", ({ res, body }) => {
    if (!Array.isArray(body)) {
      return sendValidationError(res, [{ loc: ["body"], type: "value_error", msg: "A list of reviews is required" }]);
    }
    store.collection(REVIEWS).set("list", body);
    sendNoContent(res);
  });
}
