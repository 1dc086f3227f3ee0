/**
 * The page's reservation state: the record of the open reserve dialog, the
 * reservation of the open delete dialog, the one reservation error both show,
 * and a guard that lets one deletion run at a time.
 */
import { useRef, useState } from "react";
import { createEquipmentReservation, deleteEquipmentReservation, type EquipmentReservation } from "@/records/calendar";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { errorText } from "@/features/equipment/lib/errorText";
import { reservationBody, type ReserveValues } from "../lib/reservationTexts";
import { useReservationRefresh } from "./useEquipmentReservations";

export function useReservationDialogs() {
  const { refresh, forget } = useReservationRefresh();
  const [reserveFor, setReserveFor] = useState<Equipment | null>(null);
  const [toDelete, setToDelete] = useState<EquipmentReservation | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState(false);
  const deletionRunning = useRef(false);

  function openReserve(equipment: Equipment) {
    setError(null);
    setReserveFor(equipment);
  }

  function closeReserve() {
    setError(null);
    setReserveFor(null);
  }

  async function reserve(values: ReserveValues) {
    if (!reserveFor) return;
    try {
      await createEquipmentReservation(reservationBody(reserveFor, values));
    } catch (failure) {
      setError(errorText(failure, "Equipment could not be reserved."));
      return;
    }
    setError(null);
    setReserveFor(null);
    await refresh();
  }

  function closeDelete() {
    if (deletionRunning.current) return;
    setError(null);
    setToDelete(null);
  }

  async function confirmDelete() {
    const reservation = toDelete;
    if (deletionRunning.current || !reservation) return;
    deletionRunning.current = true;
    setDeleting(true);
    setError(null);
    try {
      await deleteEquipmentReservation(reservation.id);
    } catch (failure) {
      setError(errorText(failure, "The reservation could not be deleted."));
      return;
    } finally {
      deletionRunning.current = false;
      setDeleting(false);
    }
    setError(null);
    setToDelete(null);
    forget(reservation.id);
    await refresh();
  }

  return {
    reserveFor,
    toDelete,
    error,
    deleting,
    openReserve,
    closeReserve,
    reserve,
    openDelete: setToDelete,
    closeDelete,
    confirmDelete,
  };
}

export type ReservationDialogs = ReturnType<typeof useReservationDialogs>;
