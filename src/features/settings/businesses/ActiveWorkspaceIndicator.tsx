import { useBusinesses } from "@/records/businesses";

/** The business the user works in, shown in the header of the businesses section. */
export function ActiveWorkspaceIndicator() {
  const { data } = useBusinesses();
  const active = data?.businesses.find((business) => business.id === data.active_business_id);
  return (
    <div className="text-right text-sm">
      <span className="block text-xs font-semibold uppercase tracking-wide text-graphite">Active Workspace</span>
      <span className="block font-semibold text-ink">{active ? active.name : "No business selected"}</span>
    </div>
  );
}
