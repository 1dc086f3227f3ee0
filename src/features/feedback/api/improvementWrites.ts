/**
 * The improvements' writes. A submission changes nothing the page reads; every
 * other write refreshes the lists and the timeline, which lists improvements
 * among its events. Completing and archiving offer an undo.
 */
import { writeOptions } from "@/records/resourceWrite";
import {
  TIMELINE_EVENTS_KEY,
  archiveImprovement,
  deleteImprovementPermanently,
  feedbackKeys,
  restoreImprovement,
  submitImprovement,
  updateImprovement,
  type Improvement,
  type ImprovementChanges,
  type ImprovementSubmission,
} from "./feedbackApi";

const SAVE_FAILED = "Improvement could not be saved.";
const RESTORE_FAILED = "Improvement could not be restored.";
const LISTS_AND_TIMELINE = [feedbackKeys.all, TIMELINE_EVENTS_KEY];

export interface ImprovementEdit {
  /** The improvement as shown when the edit was made. */
  improvement: Improvement;
  changes: Required<ImprovementChanges>;
}

export const improvementWrites = {
  submit: writeOptions({
    write: (submission: ImprovementSubmission) => submitImprovement(submission),
    failureText: "Improvement could not be created.",
  }),
  save: writeOptions({
    write: ({ improvement, changes }: ImprovementEdit) => updateImprovement(improvement.id, changes),
    failureText: SAVE_FAILED,
    refreshes: LISTS_AND_TIMELINE,
    undo: (_answer, { improvement, changes }) =>
      changes.status === "complete" && improvement.status !== "complete"
        ? {
            message: "Improvement completed.",
            revert: () => updateImprovement(improvement.id, { status: improvement.status }),
            failureText: SAVE_FAILED,
          }
        : null,
  }),
  archive: writeOptions({
    write: (improvement: Improvement) => archiveImprovement(improvement.id),
    failureText: "Improvement could not be archived.",
    refreshes: LISTS_AND_TIMELINE,
    undo: (_answer, improvement) => ({
      message: "Improvement archived.",
      revert: () => restoreImprovement(improvement.id),
      failureText: RESTORE_FAILED,
    }),
  }),
  restore: writeOptions({
    write: (improvement: Improvement) => restoreImprovement(improvement.id),
    failureText: RESTORE_FAILED,
    refreshes: LISTS_AND_TIMELINE,
  }),
  removeForGood: writeOptions({
    write: (improvement: Improvement) => deleteImprovementPermanently(improvement.id),
    failureText: "Improvement could not be deleted.",
    refreshes: LISTS_AND_TIMELINE,
  }),
};
