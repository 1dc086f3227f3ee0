import { useEffect, useRef } from "react";
import { BusinessBadge } from "@/components/BusinessBadge";
import { useEntryListVirtualizer } from "@/lib/entryListVirtualizer";
import type { Business } from "@/records/businesses";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { typeAndLocation } from "@/features/equipment/lib/equipmentDisplay";
import { EquipmentPriorityBadge, EquipmentStatusBadge } from "@/features/equipment/components/EquipmentBadges";
import { useIdKey } from "@/lib/listKeys";

const ESTIMATED_ENTRY_HEIGHT = 104;
const ENTRY_GAP = 8;

interface EquipmentListProps {
  records: Equipment[];
  archived: boolean;
  selectedId: number | null;
  businessesById: Map<number, Business>;
  onSelect: (id: number) => void;
}

/** The shown records, one button each; the selected one highlighted. */
export function EquipmentList({ records, archived, ...entryProps }: EquipmentListProps) {
  return (
    <section aria-labelledby="equipment-list-heading" className="rounded-xl border border-ink/10 bg-surface p-3">
      <h2 id="equipment-list-heading" className="mb-3 flex items-center justify-between px-1 text-sm font-semibold text-ink">
        Equipment List <span className="font-normal text-graphite tabular-nums">{records.length}</span>
      </h2>
      {records.length === 0 ? (
        <p className="px-1 py-6 text-center text-sm text-graphite">
          {archived ? "No archived equipment records yet." : "No equipment records yet."}
        </p>
      ) : (
        <VirtualEntries records={records} {...entryProps} />
      )}
    </section>
  );
}

// A register can hold thousands of records: only the entries near the scrolled view are drawn.
function VirtualEntries({ records, selectedId, businessesById, onSelect }: Omit<EquipmentListProps, "archived">) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useEntryListVirtualizer({
    count: records.length,
    scroller,
    estimatedHeight: ESTIMATED_ENTRY_HEIGHT,
    gap: ENTRY_GAP,
    overscan: 6,
    keyOf: useIdKey(records),
  });

  // The selected record (a new one, one picked before) is brought into view.
  const selectedIndex = records.findIndex((record) => record.id === selectedId);
  useEffect(() => {
    if (selectedIndex >= 0) virtualizer.scrollToIndex(selectedIndex, { align: "auto" });
  }, [selectedIndex, virtualizer]);

  return (
    <div ref={scroller} className="max-h-[70vh] overflow-y-auto">
      <ul className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => {
          const record = records[row.index];
          const selected = record.id === selectedId;
          return (
            <li
              key={row.key}
              data-index={row.index}
              ref={virtualizer.measureElement}
              className="absolute top-0 left-0 w-full"
              style={{ transform: `translateY(${row.start}px)` }}
            >
              <button
                type="button"
                aria-current={selected ? "true" : undefined}
                onClick={() => onSelect(record.id)}
                className={`flex w-full flex-col gap-2 rounded-lg border p-3 text-left transition ${
                  selected ? "border-pine bg-pine/10" : "border-ink/10 hover:bg-ink/5"
                }`}
              >
                <span className="flex items-start justify-between gap-2">
                  <span className="min-w-0">
                    <span className="block font-semibold break-words text-ink">{record.name}</span>
                    <span className="block text-xs text-graphite">{typeAndLocation(record)}</span>
                  </span>
                  <EquipmentPriorityBadge priority={record.priority} />
                </span>
                <span className="flex flex-wrap items-center gap-2">
                  <EquipmentStatusBadge status={record.status} />
                  <BusinessBadge business={businessesById.get(record.business_id)} compact />
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
