// @vitest-environment node
import { EMPTY_CAPTURE } from "./captureForm";
import {
  SUBMITTED,
  TITLE_MISSING,
  feedbackPageReducer,
  initialFeedbackPage,
  type FeedbackPageAction,
  type FeedbackPageState,
} from "./feedbackPageState";

const typed = { ...EMPTY_CAPTURE, title: "Offline clock", feedback_type: "bug" };

/** A page in the middle of things: a draft typed, an editor open, two improvements selected, an error shown. */
const busyPage: FeedbackPageState = {
  ...initialFeedbackPage,
  form: typed,
  error: "Archive refused.",
  success: SUBMITTED,
  editingId: 4,
  selecting: true,
  selected: new Set([1, 2]),
};

describe("the improvements page's state", () => {
  it.each<[string, FeedbackPageAction, Partial<FeedbackPageState>]>([
    ["switching views empties the selection", { type: "switchView", view: "active" }, { view: "active", selected: new Set() }],
    ["selection mode off empties the selection", { type: "toggleSelecting" }, { selecting: false, selected: new Set() }],
    ["ticking a selected improvement unticks it", { type: "toggleSelected", id: 2 }, { selected: new Set([1]) }],
    ["ticking another adds it", { type: "toggleSelected", id: 3 }, { selected: new Set([1, 2, 3]) }],
    ["select all takes the shown list", { type: "select", ids: [1, 2, 3] }, { selected: new Set([1, 2, 3]) }],
    ["an edit opens one editor", { type: "edit", id: 5 }, { editingId: 5 }],
    [
      "a blank title says so and keeps the rest",
      { type: "titleMissing" },
      { error: TITLE_MISSING, success: SUBMITTED, form: typed },
    ],
    ["a submission clears both lines", { type: "submitting" }, { error: null, success: null, form: typed }],
    [
      "a delivered submission thanks and empties the form",
      { type: "submitted" },
      { error: null, success: SUBMITTED, form: EMPTY_CAPTURE },
    ],
    [
      "a refused submission keeps the draft",
      { type: "submitFailed", text: "Busy." },
      { error: "Busy.", success: null, form: typed },
    ],
    ["a saved edit closes the editor", { type: "saved" }, { error: null, editingId: null }],
    [
      "a restore returns to the active view, the selection as it was",
      { type: "restored" },
      { error: null, view: "active", selected: new Set([1, 2]) },
    ],
    ["an archive or deletion clears the error", { type: "written" }, { error: null, editingId: 4 }],
    [
      "a refused write keeps the success line",
      { type: "writeFailed", text: "Refused." },
      { error: "Refused.", success: SUBMITTED },
    ],
  ])("%s", (_name, action, expected) => {
    expect(feedbackPageReducer({ ...busyPage, view: "archived" }, action)).toMatchObject(expected);
  });
});
