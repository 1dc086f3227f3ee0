import { useCallback } from "react";
import { useUndo } from "@/lib/undo";

/**
 * Deletes a logbook entry without asking, reads the record again and offers
 * "Undo", which re-creates the entry (under a new id) and reads again. A failed
 * delete registers nothing; a failed undo leaves the entry deleted.
 */
export function useDeleteWithUndo(refreshEquipment: () => Promise<void>) {
  const { registerUndo } = useUndo();
  return useCallback(
    async (label: string, remove: () => Promise<void>, recreate: () => Promise<unknown>) => {
      try {
        await remove();
      } catch {
        return;
      }
      await refreshEquipment();
      registerUndo({
        message: `${label} deleted.`,
        onUndo: async () => {
          await recreate();
          await refreshEquipment();
        },
      });
    },
    [refreshEquipment, registerUndo],
  );
}
