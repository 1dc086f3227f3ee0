import type { ReactNode } from "react";

/** A bordered tile: the label in small capitals above the value in bold. */
export function ValueTile({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="rounded-lg border border-ink/10 bg-surface px-3 py-2">
      <p className="text-xs font-semibold tracking-wide text-graphite uppercase">{label}</p>
      <p className="mt-1 text-base font-bold text-ink">{value}</p>
    </div>
  );
}
