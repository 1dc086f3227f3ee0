import type { FinanceEvent } from "@/features/finance/api/financeRecords";
import { FinanceEventDetails, KNOWN_EVENT_KINDS } from "./FinanceEventDetails";
import { ShowMore, usePagedCount } from "@/components/ShowMore";

/** Finance events in the order given; an unknown kind's details are shown as JSON text, never as markup. */
export function FinanceEventHistory({ events }: { events: FinanceEvent[] }) {
  // A business's history grows to thousands of events: drawn a page at a time.
  const { shown, more } = usePagedCount(events.length);
  return (
    <>
      <ol className="space-y-2">
        {events.slice(0, shown).map((event) => (
          <li key={event.id} className="rounded-lg border border-ink/10 p-3 text-sm">
            <div>
              <strong>{event.kind.replace(/_/g, " ")}</strong>
              {` · ${new Date(event.created_at).toLocaleString()} · user ${event.actor_id}`}
              {event.estimate_id != null ? ` · EST-${event.estimate_id}` : ""}
              {event.invoice_id != null ? ` · INV-${event.invoice_id}` : ""}
            </div>
            <details className="mt-1">
              <summary className="cursor-pointer">Recorded details</summary>
              {KNOWN_EVENT_KINDS.includes(event.kind) ? (
                <FinanceEventDetails event={event} />
              ) : (
                <pre className="max-h-48 overflow-auto whitespace-pre-wrap text-xs">{JSON.stringify(event.detail, null, 2)}</pre>
              )}
            </details>
          </li>
        ))}
      </ol>
      <ShowMore shown={shown} total={events.length} onMore={more} />
    </>
  );
}
