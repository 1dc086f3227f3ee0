// @vitest-environment node
import { offersCustomerRecord } from "./deletionHandoff";

describe("offersCustomerRecord", () => {
  it.each([
    ["Suspend this customer’s access before approving the account deletion.", true],
    ["Please SUSPEND THIS CUSTOMER first.", true],
    ["Deletion is blocked: suspend this customer", true],
    ["This customer is protected and cannot be suspended or deleted.", false],
    ["Suspend the customer first.", false],
    ["suspend  this customer", false],
    ["", false],
    [null, false],
    [undefined, false],
  ])("%j → %s", (message, offered) => {
    expect(offersCustomerRecord(message)).toBe(offered);
  });
});
