import { Archive, RotateCcw, Trash2 } from "lucide-react";
import { BusinessBadge } from "@/components/BusinessBadge";
import { secondaryButtonClass } from "@/components/form";
import type { Business } from "@/records/businesses";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import type { Availability } from "@/features/equipment/reservations/lib/availability";
import { equipmentReading, typeAndLocation } from "@/features/equipment/lib/equipmentDisplay";
import { EquipmentPriorityBadge, EquipmentStatusBadge } from "@/features/equipment/components/EquipmentBadges";

const TONE_COLOURS: Record<Availability["tone"], string> = {
  available: "border-green-200 bg-green-50 text-green-800",
  reserved: "border-sky-200 bg-sky-50 text-sky-800",
  maintenance: "border-amber-200 bg-amber-50 text-amber-800",
  out_of_service: "border-red-200 bg-red-50 text-red-800",
};

interface EquipmentHeaderCardProps {
  equipment: Equipment;
  business: Business | undefined;
  availability: Availability;
  busy: boolean;
  onArchive: () => void;
  onRestore: () => void;
  onDelete: () => void;
}

/** Badges, name with availability, type · place · reading, and the archive, restore and delete buttons. */
export function EquipmentHeaderCard({
  equipment,
  business,
  availability,
  busy,
  onArchive,
  onRestore,
  onDelete,
}: EquipmentHeaderCardProps) {
  const buttonClass = `${secondaryButtonClass} flex items-center gap-2 disabled:opacity-60`;
  return (
    <div className="flex flex-wrap items-start justify-between gap-4 rounded-xl border border-ink/10 bg-surface p-4">
      <div className="min-w-0 space-y-2">
        <div className="flex flex-wrap items-center gap-2">
          <BusinessBadge business={business} />
          <EquipmentStatusBadge status={equipment.status} />
          <EquipmentPriorityBadge priority={equipment.priority} />
        </div>
        <div className="flex flex-wrap items-center gap-3">
          <h2 className="text-2xl font-semibold break-words">{equipment.name}</h2>
          <span
            data-availability={availability.tone}
            className={`rounded-full border px-2 py-0.5 text-xs font-semibold ${TONE_COLOURS[availability.tone]}`}
          >
            {availability.label}
          </span>
        </div>
        <p className="text-sm text-graphite">
          {typeAndLocation(equipment)} · {equipmentReading(equipment)}
        </p>
      </div>
      <div className="flex flex-wrap gap-2">
        {equipment.archived_at ? (
          <button type="button" className={buttonClass} disabled={busy} onClick={onRestore}>
            <RotateCcw aria-hidden="true" className="size-4" />
            Restore
          </button>
        ) : (
          <button type="button" className={buttonClass} disabled={busy} onClick={onArchive}>
            <Archive aria-hidden="true" className="size-4" />
            Archive
          </button>
        )}
        <button type="button" className={`${buttonClass} text-red-700`} disabled={busy} onClick={onDelete}>
          <Trash2 aria-hidden="true" className="size-4" />
          Permanently Delete
        </button>
      </div>
    </div>
  );
}
