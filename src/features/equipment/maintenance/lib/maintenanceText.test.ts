// @vitest-environment node
import { maintenanceDetails } from "./maintenanceText";

describe("maintenanceDetails", () => {
  const record = { hours_miles: null, vendor: null, performed_by: null, cost: null };
  it.each([
    [{}, "No additional details"],
    [{ cost: 0 }, "$0.00"],
    [
      { hours_miles: 125.46, vendor: "Valley", performed_by: "Sam", cost: 19.5 },
      "125.5 hours / miles · Valley · Performed by Sam · $19.50",
    ],
    [{ hours_miles: 0, vendor: "" }, "0 hours / miles"],
  ])("%j reads %s", (fields, text) => {
    expect(maintenanceDetails({ ...record, ...fields })).toBe(text);
  });
});
