import { formButtonClass } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { useDeletedBusinesses } from "@/records/businesses";
import { businessWrites } from "@/records/businessWrites";
import { useResourceWrite } from "@/records/resourceWrite";

/** Businesses deleted recoverably, each with its restore button. */
export function DeletedBusinesses() {
  const deleted = useDeletedBusinesses();
  // The restored business's records come back on every page, so nothing cached is kept.
  const restore = useResourceWrite(businessWrites.restore);
  const failure = restore.error ?? (deleted.isError ? errorText(deleted.error, "Please try again.") : null);

  return (
    <div className="space-y-3">
      <p className="text-sm text-graphite">Data and history are kept. Restore a business to use it again.</p>
      {failure ? (
        <p role="alert" className="text-sm text-danger">
          {failure}
        </p>
      ) : null}
      {deleted.isPending && !deleted.isError ? <p className="text-sm text-graphite">Loading…</p> : null}
      {deleted.data?.length === 0 ? <p className="text-sm text-graphite">No deleted businesses.</p> : null}
      {deleted.data && deleted.data.length > 0 ? (
        <ul className="divide-y divide-ink/10 rounded-lg border border-ink/10">
          {deleted.data.map((business) => (
            <li key={business.id} className="flex items-center justify-between gap-3 px-3 py-2">
              <span className="min-w-0 truncate text-sm font-medium text-ink">{business.name}</span>
              <button
                type="button"
                aria-label={`Restore ${business.name}`}
                disabled={restore.isPending}
                onClick={() => void restore.run(business.id)}
                className={formButtonClass}
              >
                {restore.pendingInputs.includes(business.id) ? "Restoring…" : "Restore"}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
