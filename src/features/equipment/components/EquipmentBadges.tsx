import { EQUIPMENT_PRIORITIES, EQUIPMENT_STATUSES, enumLabel } from "../lib/equipmentEnums";

const BADGE = "inline-flex shrink-0 items-center rounded-full border px-2 py-0.5 text-xs font-semibold";

/** The status label in a neutral badge. */
export function EquipmentStatusBadge({ status }: { status: string }) {
  return <span className={`${BADGE} border-ink/15 bg-linen text-ink`}>{enumLabel(EQUIPMENT_STATUSES, status)}</span>;
}

const PRIORITY_COLOURS: Record<string, string> = {
  critical: "border-red-200 bg-red-50 text-red-800",
  high: "border-amber-200 bg-amber-50 text-amber-800",
};

/** The priority label: danger colours for critical, warning colours for high, accent colours otherwise. */
export function EquipmentPriorityBadge({ priority }: { priority: string }) {
  const colours = PRIORITY_COLOURS[priority] ?? "border-sky-200 bg-sky-50 text-sky-800";
  return (
    <span data-priority={priority} className={`${BADGE} ${colours}`}>
      {enumLabel(EQUIPMENT_PRIORITIES, priority)}
    </span>
  );
}
