// A review's rating as five stars, the first `rating` of them filled.
const STAR_PATH = "M12 3 14.78 8.63 21 9.54 16.5 13.93 17.56 20.12 12 17.2 6.44 20.12 7.5 13.93 3 9.54 9.22 8.63Z";

export function ReviewStars({ rating }: { rating: number }) {
  return (
    <span
      role="img"
      aria-label={`${rating} out of 5 stars`}
      style={{ display: "inline-flex", gap: "4px", color: "var(--start-copper, #bd7045)" }}
    >
      {[0, 1, 2, 3, 4].map((index) => (
        <svg
          key={index}
          width="20"
          height="20"
          viewBox="0 0 24 24"
          fill={index < rating ? "currentColor" : "none"}
          stroke="currentColor"
          strokeWidth="1.5"
          strokeLinejoin="round"
          aria-hidden="true"
          data-filled={index < rating ? "true" : "false"}
        >
          <path d={STAR_PATH} />
        </svg>
      ))}
    </span>
  );
}
