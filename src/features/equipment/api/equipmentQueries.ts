/**
 * The register and a record's detail in the query cache. Invalidations address
 * the first element of a key, so one reaches every scope and every record.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { getEquipmentDetail, getEquipmentList } from "./equipmentApi";
import type { Equipment, EquipmentDetail, EquipmentScope } from "./equipmentRecords";

export const equipmentKeys = {
  all: ["equipment"] as const,
  list: (scope: EquipmentScope, archived: boolean) => ["equipment", scope, archived] as const,
  details: ["equipment-detail"] as const,
  detail: (id: number) => ["equipment-detail", id] as const,
};

/** The timeline's key: it records every equipment change. */
export const TIMELINE_EVENTS_KEY = ["timeline-events"] as const;

export function equipmentListOptions(scope: EquipmentScope, archived: boolean) {
  return queryOptions({ queryKey: equipmentKeys.list(scope, archived), queryFn: () => getEquipmentList(scope, archived) });
}

export function useEquipmentList(
  scope: EquipmentScope,
  archived: boolean,
  options: QueryReaderOptions<Equipment[], ReturnType<typeof equipmentKeys.list>> = {},
) {
  return useQuery({ ...equipmentListOptions(scope, archived), ...options });
}

export function equipmentDetailOptions(id: number) {
  return queryOptions({ queryKey: equipmentKeys.detail(id), queryFn: () => getEquipmentDetail(id) });
}

export function useEquipmentDetail(
  id: number | null,
  options: QueryReaderOptions<EquipmentDetail, ReturnType<typeof equipmentKeys.detail>> = {},
) {
  return useQuery({ ...equipmentDetailOptions(id ?? 0), enabled: id !== null, ...options });
}
