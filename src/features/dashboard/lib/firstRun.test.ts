// @vitest-environment node
import { firstRunCustomerId, firstRunDismissedKey, shouldOfferFirstRunChoice } from "./firstRun";

const part = (value: unknown) =>
  btoa(typeof value === "string" ? value : JSON.stringify(value))
    .replaceAll("+", "-")
    .replaceAll("/", "_")
    .replace(/=+$/, "");
const token = (payload: unknown) => `${part({ alg: "HS256" })}.${part(payload)}.signature`;

describe("firstRunCustomerId", () => {
  it.each([
    ["no token", null, "current"],
    ["an empty token", "", "current"],
    ["a numeric customer id", token({ customer_id: 42 }), "42"],
    ["a text customer id", token({ customer_id: "cus_7" }), "cus_7"],
    ["an empty customer id", token({ customer_id: "" }), "current"],
    ["a null customer id", token({ customer_id: null }), "current"],
    ["no customer id", token({ sub: "usr_1" }), "current"],
    ["a payload that is not JSON", `a.${part("not json")}.c`, "current"],
    ["a payload that is not base64", "a.***.c", "current"],
    ["an opaque token", "opaque-token-without-dots", "current"],
    // "~?>" in base64 holds "+" and "/", which base64url writes as "-" and "_"; no padding given.
    ["base64url characters and missing padding", token({ customer_id: 9, note: "~?>~?>" }), "9"],
    [
      "a payload with non-ASCII text",
      `x.${Buffer.from(JSON.stringify({ customer_id: 5, name: "Zoë" })).toString("base64url")}.y`,
      "5",
    ],
  ])("reads %s", (_name, value, expected) => {
    expect(firstRunCustomerId(value)).toBe(expected);
  });

  it("names the dismissal key after the customer", () => {
    expect(firstRunDismissedKey(firstRunCustomerId(token({ customer_id: 3 })))).toBe("velmora-first-run-round2-dismissed:3");
  });
});

describe("shouldOfferFirstRunChoice", () => {
  it.each([
    [{ dismissed: false, companionWelcome: false, projects: [] }, true],
    [{ dismissed: true, companionWelcome: false, projects: [] }, false],
    [{ dismissed: false, companionWelcome: true, projects: [] }, false],
    [{ dismissed: false, companionWelcome: false, projects: undefined }, false],
    [{ dismissed: false, companionWelcome: false, projects: [{ id: 1 }] }, false],
  ])("%o → %s", (conditions, expected) => {
    expect(shouldOfferFirstRunChoice(conditions)).toBe(expected);
  });
});
