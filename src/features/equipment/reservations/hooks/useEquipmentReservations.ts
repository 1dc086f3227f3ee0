/**
 * The reservations of the shown record from today on, and the writes'
 * aftermath: a deleted reservation leaves every cached reservation list at once
 * (other records' and the dashboard's too), then the reservation lists, the
 * register, the details, the calendar and the day agenda are read again.
 */
import { useCallback } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { calendarKeys, getEquipmentReservations, type EquipmentReservation } from "@/records/calendar";
import { equipmentKeys } from "@/features/equipment/api/equipmentQueries";

// The prefix of every day agenda (the calendar page's and the dashboard's).
const CALENDAR_AGENDA_KEY = ["calendar-agenda"] as const;

export const equipmentReservationsKey = (equipmentId: number, today: string) =>
  [...calendarKeys.reservations, equipmentId, today] as const;

export function useEquipmentReservations(equipmentId: number, today: string, enabled: boolean) {
  return useQuery({
    queryKey: equipmentReservationsKey(equipmentId, today),
    queryFn: () => getEquipmentReservations(today, undefined, equipmentId),
    enabled,
  });
}

export function useReservationRefresh() {
  const queryClient = useQueryClient();
  const refresh = useCallback(async () => {
    await Promise.all(
      [calendarKeys.reservations, equipmentKeys.all, equipmentKeys.details, calendarKeys.all, CALENDAR_AGENDA_KEY].map(
        (queryKey) => queryClient.invalidateQueries({ queryKey }),
      ),
    );
  }, [queryClient]);
  const forget = useCallback(
    (reservationId: number) =>
      queryClient.setQueriesData<EquipmentReservation[]>({ queryKey: calendarKeys.reservations }, (list) =>
        Array.isArray(list) ? list.filter((reservation) => reservation.id !== reservationId) : list,
      ),
    [queryClient],
  );
  return { refresh, forget };
}
