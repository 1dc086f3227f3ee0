// @vitest-environment node
import { canSubmitDeletionRequest, isDeletionPending } from "./deletionConfirmation";

describe("canSubmitDeletionRequest", () => {
  it.each([
    ["DELETE", false, true],
    ["DELETE", true, false],
    ["delete", false, false],
    ["Delete", false, false],
    ["DELETE ", false, false],
    [" DELETE", false, false],
    ["DELETED", false, false],
    ["", false, false],
  ])("%j while sending=%s → %s", (typed, sending, allowed) => {
    expect(canSubmitDeletionRequest(typed, sending)).toBe(allowed);
  });
});

describe("isDeletionPending", () => {
  it.each([
    [{ status: "pending" }, true],
    [{ status: "denied" }, false],
    [{ status: "approved" }, false],
    [{ status: "PENDING" }, false],
    [null, false],
    [undefined, false],
  ])("%o → %s", (request, pending) => {
    expect(isDeletionPending(request)).toBe(pending);
  });
});
