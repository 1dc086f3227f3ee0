// @vitest-environment node
import { deliveryCountsLine, recipientState } from "./announcementDelivery";

describe("recipient state precedence", () => {
  const at = "2026-03-05T15:05:09Z";
  it.each([
    ["nothing yet", {}, "Pending"],
    ["delivered", { delivered_at: at }, "Delivered"],
    ["read", { delivered_at: at, read_at: at }, "Read"],
    ["read without a recorded delivery", { read_at: at }, "Read"],
    ["read and dismissed", { delivered_at: at, read_at: at, dismissed_at: at }, "Dismissed"],
    ["dismissed and opted out", { dismissed_at: at, suppressed: true }, "Opted out"],
    ["opted out only", { suppressed: true }, "Opted out"],
  ])("%s: %s", (_name, fields, expected) => {
    expect(recipientState({ delivered_at: null, read_at: null, dismissed_at: null, suppressed: false, ...fields })).toBe(
      expected,
    );
  });
});

it("writes the counts line in its order", () => {
  expect(deliveryCountsLine({ recipients: 5, delivered: 4, read: 3, dismissed: 1, suppressed: 1 })).toBe(
    "Recipients: 5 · Delivered: 4 · Read: 3 · Dismissed: 1 · Opted out: 1",
  );
});
