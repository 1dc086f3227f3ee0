// @vitest-environment node
import { ApiError } from "@/lib/api";
import { writeFailureText } from "@/records/resourceWrite";
import { passwordWrites } from "../api/passwordWrites";
import { PASSWORD_NOT_CHANGED, PASSWORD_ROUTE_MISSING } from "./passwordError";

const change = { current_password: "a", new_password: "b", confirm_new_password: "b" };

describe("the password change's failure text", () => {
  it.each([
    ["a missing route over its own message", new ApiError("Not Found", 404), PASSWORD_ROUTE_MISSING],
    ["the service's message", new ApiError("Current password is incorrect.", 400), "Current password is incorrect."],
    [
      "a network failure's message",
      new ApiError("Unable to connect to VELMORA. Check your connection and try again.", 0),
      "Unable to connect to VELMORA. Check your connection and try again.",
    ],
    ["the fallback for a failure without a message", new Error(""), PASSWORD_NOT_CHANGED],
    ["the fallback for nothing thrown at all", undefined, PASSWORD_NOT_CHANGED],
  ])("gives %s", (_case, failure, expected) => {
    expect(writeFailureText(passwordWrites.change, failure, change)).toBe(expected);
  });
});
