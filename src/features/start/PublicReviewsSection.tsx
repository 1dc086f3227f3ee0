/**
 * The service's published customer reviews under the landing page. The list is
 * read with a plain same-origin request (the page runs outside the query cache
 * and needs no token); on any failure the section stays hidden.
 */
import { useEffect, useState } from "react";
import { ReviewStars } from "@/components/ReviewStars";

export interface PublicReview {
  body: string;
  rating: number;
  display_name: string;
  company_name: string;
}

export const PUBLIC_REVIEWS_PATH = "/api/v1/public/reviews";

function isPublicReview(value: unknown): value is PublicReview {
  if (value === null || typeof value !== "object") return false;
  const { body, rating } = value as Record<string, unknown>;
  return typeof body === "string" && Number.isInteger(rating) && (rating as number) >= 1 && (rating as number) <= 5;
}

export function readPublicReviews(answer: unknown): PublicReview[] {
  return Array.isArray(answer) ? answer.filter(isPublicReview) : [];
}

export function PublicReviewsSection() {
  const [reviews, setReviews] = useState<PublicReview[]>([]);

  useEffect(() => {
    const controller = new AbortController();
    void (async () => {
      try {
        const response = await fetch(PUBLIC_REVIEWS_PATH, {
          credentials: "omit",
          cache: "no-store",
          signal: controller.signal,
        });
        const list = response.ok ? readPublicReviews(await response.json()) : [];
        if (!controller.signal.aborted) setReviews(list);
      } catch {
        // Hidden on any failure.
      }
    })();
    return () => controller.abort();
  }, []);

  if (reviews.length === 0) return null;
  return (
    <section className="start-promise start-reviews" aria-label="Customer Reviews">
      <div className="start-shell">
        <p className="start-kicker start-kicker-dark">Customer Reviews</p>
        <h2 className="start-section-title">What Customers Say About VELMORA</h2>
        <div className="start-review-grid">
          {reviews.map((review, index) => (
            <figure key={index} className="start-review-card">
              <ReviewStars rating={review.rating} />
              <blockquote className="start-review-body">{review.body}</blockquote>
              <figcaption className="start-review-author">
                {review.display_name} · {review.company_name}
              </figcaption>
            </figure>
          ))}
        </div>
      </div>
    </section>
  );
}
