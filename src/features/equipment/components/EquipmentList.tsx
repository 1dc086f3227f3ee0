import { BusinessBadge } from "@/components/BusinessBadge";
import type { Business } from "@/features/businesses/businessesApi";
import type { Equipment } from "../api/equipmentRecords";
import { typeAndLocation } from "../lib/equipmentDisplay";
import { EquipmentPriorityBadge, EquipmentStatusBadge } from "./EquipmentBadges";

interface EquipmentListProps {
  records: Equipment[];
  archived: boolean;
  selectedId: number | null;
  businessesById: Map<number, Business>;
  onSelect: (id: number) => void;
}

/** The shown records, one button each; the selected one highlighted. */
export function EquipmentList({ records, archived, selectedId, businessesById, onSelect }: EquipmentListProps) {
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
        <ul className="flex flex-col gap-2">
          {records.map((record) => {
            const selected = record.id === selectedId;
            return (
              <li key={record.id}>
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
      )}
    </section>
  );
}
