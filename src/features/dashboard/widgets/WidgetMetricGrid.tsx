import type { MetricTile } from "../lib/summaryWidgets";

/** Tiles two to a row: a small upper-case label over a large value. */
export function WidgetMetricGrid({ tiles }: { tiles: readonly MetricTile[] }) {
  return (
    <dl className="grid grid-cols-2 gap-2">
      {tiles.map((tile) => (
        <div key={tile.label} className="rounded-lg border border-ink/10 bg-linen/40 p-3">
          <dt className="text-xs font-semibold tracking-wide text-graphite uppercase">{tile.label}</dt>
          <dd data-preserve-case="" className="mt-1 text-xl font-semibold break-words text-ink">
            {tile.value}
          </dd>
        </div>
      ))}
    </dl>
  );
}
