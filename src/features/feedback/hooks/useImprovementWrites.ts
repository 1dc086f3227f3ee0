import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useUndo } from "@/components";
import {
  TIMELINE_EVENTS_KEY,
  archiveImprovement,
  deleteImprovementPermanently,
  feedbackKeys,
  restoreImprovement,
  updateImprovement,
  type Improvement,
  type ImprovementChanges,
} from "../api/feedbackApi";

const SAVE_FAILED = "Improvement could not be saved.";
const ARCHIVE_FAILED = "Improvement could not be archived.";
const RESTORE_FAILED = "Improvement could not be restored.";
const DELETE_FAILED = "Improvement could not be deleted.";

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/**
 * The administrators' writes: each refreshes the list and then the timeline,
 * and reports its failure on the page's error line. Completing and archiving
 * register an undo.
 */
export function useImprovementWrites({ setError }: { setError: (message: string | null) => void }) {
  const queryClient = useQueryClient();
  const { registerUndo } = useUndo();
  const [inFlight, setInFlight] = useState(0);
  const running = useRef(0);

  const refresh = async () => {
    await queryClient.invalidateQueries({ queryKey: feedbackKeys.all });
    await queryClient.invalidateQueries({ queryKey: TIMELINE_EVENTS_KEY });
  };

  /** Runs one write; answers whether it succeeded. `tracked` writes disable the card actions meanwhile. */
  const run = async (write: () => Promise<void>, fallback: string, tracked = true): Promise<boolean> => {
    if (tracked) setInFlight((running.current += 1));
    try {
      await write();
      setError(null);
      void refresh();
      return true;
    } catch (error) {
      setError(messageOf(error, fallback));
      return false;
    } finally {
      if (tracked) setInFlight((running.current -= 1));
    }
  };

  const save = async (improvement: Improvement, changes: Required<ImprovementChanges>): Promise<boolean> => {
    const saved = await run(() => updateImprovement(improvement.id, changes), SAVE_FAILED);
    if (saved && changes.status === "complete" && improvement.status !== "complete") {
      const previous = improvement.status;
      registerUndo({
        message: "Improvement completed.",
        onUndo: () => run(() => updateImprovement(improvement.id, { status: previous }), SAVE_FAILED, false),
      });
    }
    return saved;
  };

  const archive = async (improvement: Improvement) => {
    if (await run(() => archiveImprovement(improvement.id), ARCHIVE_FAILED)) {
      registerUndo({
        message: "Improvement archived.",
        onUndo: () => run(() => restoreImprovement(improvement.id), RESTORE_FAILED, false),
      });
    }
  };

  const restore = (improvement: Improvement) => run(() => restoreImprovement(improvement.id), RESTORE_FAILED);

  const remove = (improvement: Improvement) => run(() => deleteImprovementPermanently(improvement.id), DELETE_FAILED, false);

  return { busy: inFlight > 0, save, archive, restore, remove };
}
