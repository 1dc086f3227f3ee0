import { useMutation, useQueryClient } from "@tanstack/react-query";
import { formButtonClass } from "@/components/form";
import { restoreBusiness, useDeletedBusinesses } from "@/records/businesses";
import { TRY_AGAIN } from "./businessTexts";

const messageOf = (error: Error | null) => (error ? error.message || TRY_AGAIN : null);

/** Businesses deleted recoverably, each with its restore button. */
export function DeletedBusinesses() {
  const queryClient = useQueryClient();
  const deleted = useDeletedBusinesses();
  const restore = useMutation({
    mutationFn: (businessId: number) => restoreBusiness(businessId),
    // The restored business's records come back on every page, so nothing cached is kept.
    onSuccess: () => queryClient.invalidateQueries(),
  });
  const failure = messageOf(restore.error) ?? messageOf(deleted.error);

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
                onClick={() => restore.mutate(business.id)}
                className={formButtonClass}
              >
                {restore.isPending && restore.variables === business.id ? "Restoring…" : "Restore"}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
