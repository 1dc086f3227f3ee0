import { useState } from "react";
import { ShowMore, usePagedCount } from "@/components/ShowMore";

interface RateHistoryProps {
  lines: Array<{ id: number; line: string }>;
}

/**
 * The collapsed "Rate History": every rate the business ever saved, so its
 * lines are drawn only once it is opened, and then a page at a time.
 */
export function RateHistory({ lines }: RateHistoryProps) {
  const [open, setOpen] = useState(false);
  const { shown, more } = usePagedCount(lines.length);
  return (
    <details onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary className="cursor-pointer font-semibold">Rate History</summary>
      {open && (
        <div className="mt-2 space-y-2">
          <ul className="space-y-1 text-sm">
            {lines.slice(0, shown).map((entry) => (
              <li key={entry.id}>{entry.line}</li>
            ))}
          </ul>
          <ShowMore shown={shown} total={lines.length} onMore={more} />
        </div>
      )}
    </details>
  );
}
