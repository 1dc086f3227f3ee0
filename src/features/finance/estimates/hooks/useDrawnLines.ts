// Which of a draft's lines the editor's line lists draw. An estimate can hold
// thousands of lines, so they come a page at a time from the top; the lines
// added in this editor stay drawn after the undrawn ones, so that a new line is
// there to type into however long the estimate is.
import { useCallback, useState } from "react";
import { usePagedCount } from "@/components/ShowMore";

/** How many of the draft's last lines were added in this editor (never more than it holds). */
export function useAddedLines(total: number) {
  const [counted, setCounted] = useState(0);
  const added = Math.min(counted, total);
  const noteAdded = useCallback(() => setCounted(Math.min(counted, total) + 1), [counted, total]);
  /** Before the line at `index` is removed: one added line fewer when it is one of them. */
  const noteRemoved = useCallback(
    (index: number) => {
      if (index >= total - added) setCounted(added - 1);
    },
    [total, added],
  );
  return { added, noteAdded, noteRemoved };
}

/**
 * The lines one list draws: `top` lines from the first, a page at a time, then the `added` last ones
 * from `addedFrom`. `drawn` of `total` is what "Show more" reads.
 */
export function useDrawnLines(total: number, added: number) {
  const addedFrom = total - Math.min(added, total);
  const { shown, more } = usePagedCount(addedFrom);
  return { top: shown, addedFrom, drawn: shown + total - addedFrom, total, more };
}
