/**
 * The reservations the equipment page makes and deletes. A reservation shows on
 * the record, in the register's availability, on the calendar and in the day
 * agenda, so each write reads all of them again. A deleted reservation leaves
 * every cached reservation list at once (other records' and the dashboard's
 * too) before they are read again.
 */
import type { QueryClient } from "@tanstack/react-query";
import {
  calendarKeys,
  createEquipmentReservation,
  deleteEquipmentReservation,
  type EquipmentReservation,
  type EquipmentReservationInput,
} from "@/records/calendar";
import { writeOptions } from "@/records/resourceWrite";
import { equipmentKeys } from "@/features/equipment/api/equipmentQueries";

// The prefix of every day agenda (the calendar page's and the dashboard's).
const CALENDAR_AGENDA_KEY = ["calendar-agenda"] as const;

const RESERVATION_READS = [
  calendarKeys.reservations,
  equipmentKeys.all,
  equipmentKeys.details,
  calendarKeys.all,
  CALENDAR_AGENDA_KEY,
];

function forgetReservation(queryClient: QueryClient, _answer: void, reservationId: number) {
  queryClient.setQueriesData<EquipmentReservation[]>({ queryKey: calendarKeys.reservations }, (list) =>
    Array.isArray(list) ? list.filter((reservation) => reservation.id !== reservationId) : list,
  );
}

export const reservationWrites = {
  create: writeOptions({
    write: (body: EquipmentReservationInput) => createEquipmentReservation(body),
    failureText: "Equipment could not be reserved.",
    refreshes: RESERVATION_READS,
  }),
  remove: writeOptions({
    write: (reservationId: number) => deleteEquipmentReservation(reservationId),
    failureText: "The reservation could not be deleted.",
    storeAnswer: forgetReservation,
    refreshes: RESERVATION_READS,
  }),
};
