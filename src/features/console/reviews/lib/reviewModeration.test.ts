// @vitest-environment node
import { reviewPublicationAction } from "./reviewModeration";

describe("reviewPublicationAction", () => {
  it.each([
    [{ published: false, publication_consent: true }, "approve"],
    [{ published: true, publication_consent: true }, "remove"],
    [{ published: false, publication_consent: false }, null],
    // Reported as published without consent: it must still be possible to take it off.
    [{ published: true, publication_consent: false }, "remove"],
  ])("%o → %s", (review, action) => {
    expect(reviewPublicationAction(review)).toBe(action);
  });
});
