/**
 * What an undo sends to bring a deleted logbook entry back: the loaded entry
 * without the fields the service assigns (and, for an inspection, without the
 * monitored status, which the service never accepts).
 */
import type { LogbookBody } from "@/features/equipment/api/equipmentRecords";

const ASSIGNED = ["id", "equipment_id", "created_at", "updated_at"];
const COMPUTED_DUE = ["due_in", "is_due"];

export type LogbookKind = "inspection" | "maintenance" | "upcoming" | "repair" | "part";

export function recreateBody(kind: LogbookKind, entry: object): LogbookBody {
  const dropped = kind === "upcoming" ? [...ASSIGNED, ...COMPUTED_DUE] : ASSIGNED;
  const body: LogbookBody = Object.fromEntries(Object.entries(entry).filter(([key]) => !dropped.includes(key)));
  if (kind === "inspection" && body.status === "in_service_monitor") body.status = null;
  return body;
}
