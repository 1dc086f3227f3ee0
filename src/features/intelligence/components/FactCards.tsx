import { useNavigate } from "react-router";
import { inAppPath } from "@/lib/inAppPath";
import type { IntelligenceItem, IntelligenceMetric } from "@/records/intelligence";
import { itemDate } from "../lib/itemDate";
import { toneClass } from "../lib/tone";

/** Navigates to a fact's address when it is a path of this interface; null (nothing to press) otherwise. */
function useFollow(url: string | null | undefined): (() => void) | null {
  const navigate = useNavigate();
  const path = inAppPath(url);
  return path ? () => navigate(path) : null;
}

export function MetricCard({ metric }: { metric: IntelligenceMetric }) {
  const follow = useFollow(metric.url);
  const body = (
    <>
      <span className="block text-xs font-semibold tracking-wide uppercase">{metric.label}</span>
      <span className="mt-1 block text-2xl font-semibold">{metric.value}</span>
      {metric.helper && <span className="mt-1 block text-xs">{metric.helper}</span>}
    </>
  );
  const frame = `block w-full rounded-lg border p-3 text-left ${toneClass(metric.tone)}`;
  if (!follow) return <div className={frame}>{body}</div>;
  return (
    <button
      type="button"
      data-preserve-case=""
      onClick={follow}
      className={`${frame} transition hover:-translate-y-0.5 hover:shadow-md`}
    >
      {body}
    </button>
  );
}

export interface ItemCardProps {
  item: IntelligenceItem;
  selectable: boolean;
  selected: boolean;
  onToggleSelected: () => void;
}

export function ItemCard({ item, selectable, selected, onToggleSelected }: ItemCardProps) {
  const follow = useFollow(item.url);
  const details = [item.value, item.business_name, itemDate(item.date), item.helper].filter(
    (part): part is string => typeof part === "string" && part !== "",
  );
  return (
    <div className={`flex items-start gap-3 rounded-lg border p-3 ${toneClass(item.tone)}`}>
      {selectable && (
        <input
          type="checkbox"
          checked={selected}
          onChange={onToggleSelected}
          aria-label={`Select ${item.title}`}
          className="mt-1 h-4 w-4 shrink-0"
        />
      )}
      <button type="button" data-preserve-case="" onClick={() => follow?.()} className="min-w-0 flex-1 text-left">
        <span className="block text-xs font-semibold tracking-wide whitespace-pre-line uppercase">{item.title}</span>
        {item.subtitle && <span className="block truncate text-sm">{item.subtitle}</span>}
        {details.length > 0 && <span className="mt-1 block text-xs">{details.join(" · ")}</span>}
      </button>
    </div>
  );
}
