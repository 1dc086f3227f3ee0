// The history's write: a note added to one record, after which every page of the history is read again.
import { writeOptions } from "@/records/resourceWrite";
import { createTimelineNote, timelineKeys, type NewTimelineNote } from "./timelineApi";

export const timelineWrites = {
  addNote: writeOptions({
    write: (note: NewTimelineNote) => createTimelineNote(note),
    failureText: "The note could not be added.",
    refreshes: [timelineKeys.all],
  }),
};
