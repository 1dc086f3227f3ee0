/** The reservations of the shown record from today on. */
import { useQuery } from "@tanstack/react-query";
import { calendarKeys, getEquipmentReservations } from "@/records/calendar";

export const equipmentReservationsKey = (equipmentId: number, today: string) =>
  [...calendarKeys.reservations, equipmentId, today] as const;

export function useEquipmentReservations(equipmentId: number, today: string, enabled: boolean) {
  return useQuery({
    queryKey: equipmentReservationsKey(equipmentId, today),
    queryFn: () => getEquipmentReservations(today, undefined, equipmentId),
    enabled,
  });
}
