import { useState } from "react";
import { BusyButton, formButtonClass } from "./form";

export const PAGE_ROWS = 100;

/** How many entries of a long list are drawn, growing a page at a time. */
export function usePagedCount(total: number) {
  const [count, setCount] = useState(PAGE_ROWS);
  return { shown: Math.min(count, total), more: () => setCount((value) => value + PAGE_ROWS) };
}

type ShowMoreProps = {
  onMore: () => void;
  /** The next page is being read: the button waits and cannot be pressed again. */
  busy?: boolean;
} & (
  | { shown: number; total: number }
  // A list read as it is drawn does not know its length yet: the caller shows the button while more remain.
  | { shown?: undefined; total?: undefined }
);

/** "Show more" under a paged list while entries remain undrawn. */
export function ShowMore({ shown, total, onMore, busy = false }: ShowMoreProps) {
  if (total !== undefined && shown >= total) return null;
  const label = total === undefined ? "Show more" : `Show more (${shown} of ${total})`;
  return (
    <BusyButton busy={busy} busyLabel={label} type="button" className={formButtonClass} onClick={onMore}>
      {label}
    </BusyButton>
  );
}
