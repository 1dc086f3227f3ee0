import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { useResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import type { LogbookDeletion } from "../api/logbookWrites";

/**
 * Deletes a logbook entry of the record without asking; the write offers "Undo"
 * (logbookWrites). A refused delete shows in the page's error banner and the
 * entry stays listed.
 */
export function useDeleteWithUndo(options: WriteOptions<LogbookDeletion, void>, equipmentId: number, banner: ErrorBanner) {
  const remove = useResourceWrite(options, { onFailure: banner.onFailure });
  return (entry: { id: number }) => void remove.run({ equipmentId, entry });
}
