// @vitest-environment node
import { customerCountLine, matchesCustomerSearch } from "./customerList";

const production = { is_test_customer: false };
const test = { is_test_customer: true };

describe("customerCountLine", () => {
  it.each([
    [[], "0 production customers"],
    [[production], "1 production customers"],
    [[production, production, test], "2 production customers · 1 test account"],
    [[test, test], "0 production customers · 2 test accounts"],
    [[...Array(12).fill(production), test], "12 production customers · 1 test account"],
  ])("%#: %s", (customers, line) => {
    expect(customerCountLine(customers)).toBe(line);
  });
});

describe("matchesCustomerSearch", () => {
  const acme = { name: "Acme Roofing", email: "owner@acme.example", environment: "production" };
  const local = { name: "Sandbox Builders", email: "", environment: "local/test" };
  const noEmail = { name: "Quiet Co", email: null, environment: "production" };

  it.each([
    [acme, "", true],
    [acme, "   ", true],
    [acme, "  ACME  ", true],
    [acme, "roof", true],
    [acme, "owner@acme", true],
    [acme, "production", true],
    [acme, "local/test", false],
    [local, "local/test", true],
    [local, "LOCAL", true],
    [local, "@", false],
    [noEmail, "null", false],
    [noEmail, "quiet", true],
  ])("%o with %j → %s", (customer, text, expected) => {
    expect(matchesCustomerSearch(customer, text)).toBe(expected);
  });
});
