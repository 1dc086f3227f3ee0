import type { Dispatch } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Improvement, ImprovementChanges } from "../api/feedbackApi";
import { improvementWrites } from "../api/improvementWrites";
import type { FeedbackPageAction } from "../lib/feedbackPageState";

/**
 * The administrators' writes on the page's one error line: a failure shows
 * its text there, a success clears it.
 */
export function useImprovementWrites(dispatch: Dispatch<FeedbackPageAction>) {
  const onFailure = (text: string) => dispatch({ type: "writeFailed", text });
  const save = useResourceWrite(improvementWrites.save, { onSuccess: () => dispatch({ type: "saved" }), onFailure });
  const archive = useResourceWrite(improvementWrites.archive, { onSuccess: () => dispatch({ type: "written" }), onFailure });
  const restore = useResourceWrite(improvementWrites.restore, { onSuccess: () => dispatch({ type: "restored" }), onFailure });
  const removeForGood = useResourceWrite(improvementWrites.removeForGood, {
    onSuccess: () => dispatch({ type: "written" }),
    onFailure,
  });

  return {
    // A permanent deletion leaves the cards' actions usable meanwhile.
    busy: save.isPending || archive.isPending || restore.isPending,
    save: (improvement: Improvement, changes: Required<ImprovementChanges>) => void save.run({ improvement, changes }),
    archive: (improvement: Improvement) => void archive.run(improvement),
    restore: (improvement: Improvement) => void restore.run(improvement),
    removeForGood: (improvement: Improvement) => removeForGood.run(improvement),
  };
}
