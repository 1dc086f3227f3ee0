// Review moderation: every review customers sent from their settings, and the
// operator's choice to show one on the public website or take it off again.
// Only a review whose author consented can be published; any can be withdrawn.
import { HttpError, noContent } from "../../http.mjs";
import { t } from "../../validation.mjs";
import { REVIEWS } from "../../store/seed/publicReviews.mjs";
import { audited } from "./auditTrail.mjs";

export const REVIEW_NOT_FOUND = "Review not found.";
export const NO_PUBLICATION_CONSENT = "The author did not allow publication on the website, so this review stays private.";

const PUBLICATION = { published: t.boolean({ required: true }) };

const asListed = ({ id, display_name, company_name, rating, body, platform, created_at, published, publication_consent }) => ({
  id,
  display_name,
  company_name,
  rating,
  body,
  platform,
  created_at,
  published,
  publication_consent,
});

export const routes = [
  {
    method: "GET",
    path: "/console/reviews",
    access: "operator",
    handler: ({ store }) =>
      store
        .table(REVIEWS)
        .all()
        .sort((a, b) => b.id - a.id)
        .map(asListed),
  },
  {
    method: "PATCH",
    path: "/console/reviews/:id",
    access: "operator",
    body: PUBLICATION,
    handler({ store, user, params, input }) {
      const review = store.table(REVIEWS).get(params.id);
      if (!review) throw new HttpError(404, REVIEW_NOT_FOUND);
      const customer = store.customers.get(review.customer_id) ?? { id: review.customer_id, name: review.company_name };
      return audited(store, { operator: user, action: input.published ? "publish_review" : "withdraw_review", customer }, () => {
        if (input.published && review.publication_consent !== true) throw new HttpError(409, NO_PUBLICATION_CONSENT);
        review.published = input.published;
        review.published_at = input.published ? store.now().toISOString() : null;
        return noContent();
      });
    },
  },
];
