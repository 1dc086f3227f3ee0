import { AlertTriangle, CheckCircle2, Flame, Truck, Wrench, type LucideIcon } from "lucide-react";
import type { FleetCounts } from "../lib/fleetCounts";

const CARDS: { key: keyof FleetCounts; label: string; Icon: LucideIcon }[] = [
  { key: "total", label: "Total Equipment", Icon: Truck },
  { key: "ready", label: "Ready", Icon: CheckCircle2 },
  { key: "needsAttention", label: "Needs Attention", Icon: AlertTriangle },
  { key: "outOfService", label: "Out of Service", Icon: Wrench },
  { key: "critical", label: "Critical Priority", Icon: Flame },
];

/** The five fleet counts of the shown list. */
export function FleetCountCards({ counts }: { counts: FleetCounts }) {
  return (
    <ul aria-label="Fleet counts" className="mb-6 grid grid-cols-2 gap-3 sm:grid-cols-3 xl:grid-cols-5">
      {CARDS.map(({ key, label, Icon }) => (
        <li
          key={key}
          aria-label={`${label}: ${counts[key]}`}
          className="flex items-center gap-3 rounded-xl border border-ink/10 bg-surface p-4"
        >
          <Icon aria-hidden="true" className="size-5 shrink-0 text-icon-accent" />
          <div className="min-w-0">
            <p className="text-xs font-medium text-graphite">{label}</p>
            <p className="text-2xl font-semibold tabular-nums">{counts[key]}</p>
          </div>
        </li>
      ))}
    </ul>
  );
}
