import { useState } from "react";
import { formButtonClass } from "./form";

export const PAGE_ROWS = 100;

/** How many entries of a long list are drawn, growing a page at a time. */
export function usePagedCount(total: number) {
  const [count, setCount] = useState(PAGE_ROWS);
  return { shown: Math.min(count, total), more: () => setCount((value) => value + PAGE_ROWS) };
}

/** "Show more" under a paged list while entries remain undrawn. */
export function ShowMore({ shown, total, onMore }: { shown: number; total: number; onMore: () => void }) {
  if (shown >= total) return null;
  return (
    <button type="button" className={formButtonClass} onClick={onMore}>
      Show more ({shown} of {total})
    </button>
  );
}
