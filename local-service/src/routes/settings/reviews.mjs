// Reviews of the product written on the settings page: kept private for the operators,
// published only after an operator's approval. A repeated send (same submission id)
// stores nothing new.
import { created } from "../../http.mjs";
import { REVIEWS } from "../../store/seed/publicReviews.mjs";
import { t, unprocessable } from "../../validation.mjs";

export const REVIEW_BODY_MIN = 10;
export const REVIEW_BODY_MAX = 3000;

const REVIEW = {
  rating: t.integer({ required: true, min: 1, max: 5 }),
  body: t.string({ required: true }),
  display_name: t.string({ required: true, max: 120 }),
  publication_consent: t.boolean(),
  submission_id: t.string({ required: true, trim: true, min: 1, max: 100 }),
  platform: t.enum(["desktop", "android", "ios", "web"], { required: true }),
};

export const routes = [
  {
    method: "POST",
    path: "/reviews",
    role: "employee",
    area: null,
    body: REVIEW,
    handler({ store, user, customer, input }) {
      // The form counts blanks; what the operators read is the trimmed text.
      const length = input.body.trim().length;
      if (length < REVIEW_BODY_MIN || length > REVIEW_BODY_MAX) {
        const message = length < REVIEW_BODY_MIN ? `at least ${REVIEW_BODY_MIN}` : `at most ${REVIEW_BODY_MAX}`;
        throw unprocessable(["body", "body"], `Your review must have ${message} characters besides blanks.`);
      }
      const reviews = store.table(REVIEWS);
      const earlier = reviews.where((review) => review.user_id === user.id && review.submission_id === input.submission_id)[0];
      if (earlier) return earlier;
      return created(
        reviews.insert({
          customer_id: customer.id,
          user_id: user.id,
          rating: input.rating,
          body: input.body,
          display_name: input.display_name,
          company_name: customer.name,
          publication_consent: input.publication_consent === true,
          submission_id: input.submission_id,
          platform: input.platform,
          created_at: store.now().toISOString(),
          published: false,
        }),
      );
    },
  },
];
