// @vitest-environment node
import { isProgressChanged, progressChanges, progressDraftsOf } from "./taskProgress";

const task = { actual_hours: "2.50" as string | number | null, notes: "Bring the level" as string | null };

it.each([
  ["nothing changed", { actual_hours: "2.50", notes: "Bring the level" }, {}],
  ["hours only, as a number", { actual_hours: "3.25", notes: "Bring the level" }, { actual_hours: 3.25 }],
  ["hours emptied", { actual_hours: "", notes: "Bring the level" }, { actual_hours: null }],
  ["notes kept as typed, blanks included", { actual_hours: "2.50", notes: " Level in van " }, { notes: " Level in van " }],
  ["notes emptied", { actual_hours: "2.50", notes: "" }, { notes: null }],
])("%s", (_name, drafts, expected) => {
  expect(progressChanges(task, drafts)).toEqual(expected);
  expect(isProgressChanged(task, drafts)).toBe(Object.keys(expected).length > 0);
});

it("starts from the stored text, empty for null", () => {
  expect(progressDraftsOf({ actual_hours: null, notes: null })).toEqual({ actual_hours: "", notes: "" });
  expect(progressDraftsOf({ actual_hours: 0, notes: "x" })).toEqual({ actual_hours: "0", notes: "x" });
});
