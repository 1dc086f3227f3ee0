// @vitest-environment node
import { ApiError } from "@/lib/api";
import { writeFailureText } from "@/records/resourceWrite";
import { calendarEventWrites, type EventSave, type TaskScheduleChange } from "./calendarEventWrites";
import type { CalendarProjectTask } from "./calendarRecords";

const SAVE: EventSave = { eventId: 4, body: {} as EventSave["body"] };

describe("the calendar's write failures", () => {
  it.each([
    [
      new ApiError("Unauthorized", 401),
      "Your session needs to be refreshed. Log out and sign in again, then try saving the event.",
    ],
    [new ApiError("Unprocessable", 422), "Calendar event could not be saved. Check the required fields and try again."],
    [new ApiError("Injected failure", 500), "Injected failure"],
    ["  ", "Calendar event could not be saved. Try again."],
    ["Business is archived.", "Business is archived."],
    [{ message: "" }, "Calendar event could not be saved. Try again."],
    [null, "Calendar event could not be saved. Try again."],
  ])("a save refused with %s reads %j", (failure, message) => {
    expect(writeFailureText(calendarEventWrites.save, failure, SAVE)).toBe(message);
  });

  it.each([
    ["move", new Error(""), "Project task could not be moved."],
    ["resize", new Error(""), "Project task could not be resized."],
    ["resize", new ApiError("Schedule service unavailable.", 500), "Schedule service unavailable."],
  ] as const)("a task's %s refused with %s reads %j", (mode, failure, message) => {
    const change: TaskScheduleChange = { task: { id: 100 } as CalendarProjectTask, day: "2026-03-11", mode, confirm: false };
    expect(writeFailureText(calendarEventWrites.scheduleTask, failure, change)).toBe(message);
  });
});
