// @vitest-environment node
import { describe, expect, it } from "vitest";
import { ApiError, CONNECTION_FAILED_MESSAGE } from "./api";
import { errorText } from "./errorText";

const FALLBACK = "The contact could not be saved.";

describe("errorText", () => {
  it.each([
    ["a service refusal", new ApiError("Name is required.", 422, []), "Name is required."],
    ["a lost or timed-out connection", new ApiError(CONNECTION_FAILED_MESSAGE, 0), CONNECTION_FAILED_MESSAGE],
    ["the shell's plain-text error", "The session is not active.", "The session is not active."],
    ["any error's own message", new TypeError("Failed to read the file."), "Failed to read the file."],
    ["an object with a message", { message: "Refused by the shell." }, "Refused by the shell."],
    ["an error without a message", new Error(""), FALLBACK],
    ["a blank string", "  ", FALLBACK],
    ["a message that is not text", { message: 42 }, FALLBACK],
    ["nothing at all", undefined, FALLBACK],
    ["null", null, FALLBACK],
    ["a number", 500, FALLBACK],
  ])("shows %s as the user's text", (_case, failure, expected) => {
    expect(errorText(failure, FALLBACK)).toBe(expected);
  });
});
