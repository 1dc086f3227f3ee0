// The service's published customer reviews, read by the public landing page
// without a token: those operators approved in the console, then the seeded
// ones. Tests can replace the seeded list.
import { noContent } from "../../http.mjs";
import { fieldError, validationFailure } from "../../validation.mjs";
import { PUBLIC_REVIEWS, publishedReviews } from "../../store/seed/publicReviews.mjs";

export const routes = [
  {
    method: "GET",
    path: "/public/reviews",
    access: "public",
    handler: ({ store }) => [...publishedReviews(store), ...store.collection(PUBLIC_REVIEWS).get("list")],
  },
];

export const testRoutes = [
  // Replaces the published list (any JSON list, kept as given).
  {
    method: "PUT",
    path: "/public-reviews",
    handler({ store, body }) {
      if (!Array.isArray(body)) throw validationFailure([fieldError(["body"], "list_type", "Input should be a valid list")]);
      store.collection(PUBLIC_REVIEWS).set("list", body);
      return noContent();
    },
  },
];
