// @vitest-environment node
import { ApiError } from "@/lib/api";
import { PASSWORD_MISMATCH, PASSWORD_NOT_CHANGED, PASSWORD_ROUTE_MISSING, passwordErrorText } from "./passwordError";

describe("passwordErrorText", () => {
  it.each([
    ["nothing wrong", null, null, null],
    ["the mismatch over any failure", PASSWORD_MISMATCH, new ApiError("Current password is incorrect.", 400), PASSWORD_MISMATCH],
    ["a missing route over its own message", null, new ApiError("Not Found", 404), PASSWORD_ROUTE_MISSING],
    ["the service's message", null, new ApiError("Current password is incorrect.", 400), "Current password is incorrect."],
    [
      "a network failure's message",
      null,
      new ApiError("Unable to connect to VELMORA. Check your connection and try again.", 0),
      "Unable to connect to VELMORA. Check your connection and try again.",
    ],
    ["the fallback for a failure without a message", null, new Error(""), PASSWORD_NOT_CHANGED],
    ["the fallback for a thrown text", null, "boom", PASSWORD_NOT_CHANGED],
  ])("gives %s", (_case, local, failure, expected) => {
    expect(passwordErrorText(local, failure)).toBe(expected);
  });
});
