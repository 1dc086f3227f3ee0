// @vitest-environment node
import { ApiError } from "@/lib/api";
import { calendarSaveErrorMessage } from "./saveMessages";

describe("save messages", () => {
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
  ])("%s", (failure, message) => {
    expect(calendarSaveErrorMessage(failure)).toBe(message);
  });
});
