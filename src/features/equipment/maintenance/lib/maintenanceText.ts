/** The second line of a maintenance row: reading, vendor, who did it and the cost, those present. */
import type { MaintenanceRecord } from "@/features/equipment/api/equipmentRecords";
import { formatReading } from "@/features/equipment/lib/equipmentDisplay";

export function maintenanceDetails(record: Pick<MaintenanceRecord, "hours_miles" | "vendor" | "performed_by" | "cost">): string {
  const items: string[] = [];
  if (record.hours_miles !== null) items.push(`${formatReading(record.hours_miles)} hours / miles`);
  if (record.vendor) items.push(record.vendor);
  if (record.performed_by) items.push(`Performed by ${record.performed_by}`);
  if (record.cost !== null) items.push(`$${record.cost.toFixed(2)}`);
  return items.length > 0 ? items.join(" · ") : "No additional details";
}
