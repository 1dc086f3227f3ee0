// @vitest-environment node
import { handoffSearchText } from "./customerHandoff";

describe("handoffSearchText", () => {
  it.each([
    [{ email: "owner@acme.example", customer_name: "Acme Roofing" }, "owner@acme.example"],
    [{ email: "", customer_name: "Acme Roofing" }, "Acme Roofing"],
  ])("%o → %s", (request, text) => {
    expect(handoffSearchText(request)).toBe(text);
  });
});
