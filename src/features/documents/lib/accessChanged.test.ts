// @vitest-environment node
import { ApiError, CONNECTION_FAILED_MESSAGE } from "@/lib/api";
import { documentAccessChanged, folderAccessChanged, isNoLongerShown, isRefused } from "./accessChanged";

describe("access changes", () => {
  it.each([
    ["a record no longer shown", new ApiError("Document not found.", 404), true, false],
    ["a withdrawn right", new ApiError("You do not have permission to download documents.", 403), false, true],
    ["a lost connection", new ApiError(CONNECTION_FAILED_MESSAGE, 0), false, false],
    ["a conflict", new ApiError("The folder changed since you opened it.", 409), false, false],
    ["a failure that is no answer of the service", new Error("Document not found."), false, false],
  ])("%s", (_name, failure, noLongerShown, refused) => {
    expect(isNoLongerShown(failure)).toBe(noLongerShown);
    expect(isRefused(failure)).toBe(refused);
  });

  it("names the record and speaks of access, not of a missing file", () => {
    expect(documentAccessChanged("Pay plan")).toBe("Your access to “Pay plan” has changed, so it is no longer listed.");
    expect(folderAccessChanged("Leadership")).toBe(
      "Your access to the folder “Leadership” has changed, so it is no longer listed.",
    );
  });
});
