import { useId } from "react";
import { useQuery } from "@tanstack/react-query";
import { ReviewStars } from "@/components/ReviewStars";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { ConsoleReview } from "@/features/console/api/consoleRecords";
import { consoleReviewsQuery } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { reviewPublicationAction } from "../lib/reviewModeration";
import { ConsoleSectionHeading } from "@/features/console/components/ConsoleSectionHeading";
import { ErrorNotice } from "@/components/form";
import { consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

const ACTION_LABELS = { approve: "Approve for Website", remove: "Remove from Website" } as const;

function createdText(instant: string): string {
  const date = new Date(instant);
  return Number.isNaN(date.getTime()) ? instant : date.toLocaleString();
}

function ReviewCard({
  review,
  busy,
  onChange,
}: {
  review: ConsoleReview;
  busy: boolean;
  onChange: (review: ConsoleReview) => void;
}) {
  const headingId = useId();
  const action = reviewPublicationAction(review);
  return (
    <article aria-labelledby={headingId} className="rounded-xl border border-ink/10 bg-surface p-5 shadow-sm">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h3 id={headingId} className="min-w-0 text-lg font-semibold break-words text-ink">
          {review.display_name} · {review.company_name}
        </h3>
        <ReviewStars rating={review.rating} />
      </div>
      {/* Text as the author wrote it: line breaks kept, long words wrapped. */}
      <p className="mt-3 text-sm whitespace-pre-wrap text-ink [overflow-wrap:anywhere]">{review.body}</p>
      <p className="mt-3 text-xs text-graphite">
        {review.platform} · {createdText(review.created_at)} · {review.published ? "Published on website" : "Private"}
      </p>
      {!review.publication_consent && (
        <p className="mt-2 text-sm text-graphite">Website publication permission was not given. Keep this review private.</p>
      )}
      {action && (
        <div className="mt-4 flex justify-end">
          <button type="button" className={consoleSecondaryButtonClass} disabled={busy} onClick={() => onChange(review)}>
            {ACTION_LABELS[action]}
          </button>
        </div>
      )}
    </article>
  );
}

/** Customers' reviews: private until an operator approves a consented one for the website. */
export function ConsoleReviews() {
  const reviews = useQuery(consoleReviewsQuery());
  // The service sends every customer's reviews in one answer: the cards are drawn a page at a time.
  const list = reviews.data ?? [];
  const { shown, more } = usePagedCount(list.length);
  // Counts as running until the list was read again, so the next click starts from the new state.
  const change = useResourceWrite(consoleWrites.setReviewPublished);
  const onChange = (review: ConsoleReview) => {
    if (!change.isPending) void change.run(review);
  };

  return (
    <section>
      <ConsoleSectionHeading title="Customer Reviews">
        Reviews stay private until you approve them for the website. The website section appears after the first approved review.
      </ConsoleSectionHeading>
      <div className="mb-4 space-y-2">
        {reviews.isPending && <p className="text-sm text-graphite">Loading reviews…</p>}
        {reviews.error && <ErrorNotice>{reviews.error.message}</ErrorNotice>}
        {change.error && <ErrorNotice>{change.error}</ErrorNotice>}
        {reviews.isSuccess && reviews.data.length === 0 && <p className="text-sm text-graphite">No reviews submitted yet.</p>}
      </div>
      <div className="space-y-4">
        {list.slice(0, shown).map((review) => (
          <ReviewCard key={review.id} review={review} busy={change.isPending} onChange={onChange} />
        ))}
        <ShowMore shown={shown} total={list.length} onMore={more} />
      </div>
    </section>
  );
}
