/** The five fleet counts over the shown list; a record flagged archived never counts. */
import type { Equipment } from "@/features/equipment/api/equipmentRecords";

export interface FleetCounts {
  total: number;
  ready: number;
  needsAttention: number;
  outOfService: number;
  critical: number;
}

export function fleetCounts(list: readonly Pick<Equipment, "status" | "priority" | "is_archived">[]): FleetCounts {
  const counts: FleetCounts = { total: 0, ready: 0, needsAttention: 0, outOfService: 0, critical: 0 };
  for (const record of list) {
    if (record.is_archived) continue;
    counts.total += 1;
    if (record.status === "ready") counts.ready += 1;
    if (record.status === "needs_attention" || record.status === "in_service_monitor") counts.needsAttention += 1;
    if (record.status === "out_of_service" || record.status === "being_repaired") counts.outOfService += 1;
    if (record.priority === "critical") counts.critical += 1;
  }
  return counts;
}
