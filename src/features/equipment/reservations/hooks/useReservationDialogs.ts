/**
 * The page's reservation dialogs: the record of the open reserve dialog and the
 * reservation of the open delete dialog, each with its write. One deletion runs
 * at a time: every delete button waits while one runs, and its dialog stays.
 */
import { useState } from "react";
import type { EquipmentReservation } from "@/records/calendar";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { reservationWrites } from "../api/reservationWrites";
import { reservationBody, type ReserveValues } from "../lib/reservationTexts";

export function useReservationDialogs() {
  const [reserveFor, setReserveFor] = useState<Equipment | null>(null);
  const [toDelete, setToDelete] = useState<EquipmentReservation | null>(null);
  const create = useResourceWrite(reservationWrites.create, { onSuccess: () => setReserveFor(null) });
  const remove = useResourceWrite(reservationWrites.remove, { onSuccess: () => setToDelete(null) });

  function openReserve(equipment: Equipment) {
    create.clearError();
    setReserveFor(equipment);
  }

  function closeReserve() {
    create.clearError();
    setReserveFor(null);
  }

  function reserve(values: ReserveValues) {
    if (reserveFor && !create.isPending) void create.run(reservationBody(reserveFor, values));
  }

  function closeDelete() {
    if (remove.isPending) return;
    remove.clearError();
    setToDelete(null);
  }

  function confirmDelete() {
    if (toDelete && !remove.isPending) void remove.run(toDelete.id);
  }

  return {
    reserveFor,
    reserving: create.isPending,
    reserveError: create.error,
    openReserve,
    closeReserve,
    reserve,
    toDelete,
    deleting: remove.isPending,
    deleteError: remove.error,
    openDelete: setToDelete,
    closeDelete,
    confirmDelete,
  };
}

export type ReservationDialogs = ReturnType<typeof useReservationDialogs>;
