// @vitest-environment node
import { editableStatusOf } from "./equipmentEnums";
import { formatReading } from "./equipmentDisplay";
import { numberValue, textValue, yearValue } from "./formValues";

describe("formatReading", () => {
  it.each([
    [125, false, "125"],
    [125.46, false, "125.5"],
    [125.04, false, "125"],
    [0, false, "0"],
    [null, false, "N/A"],
    [125, true, "N/A"],
  ])("%s (n/a %s) shows %s", (value, notApplicable, shown) => {
    expect(formatReading(value, notApplicable)).toBe(shown);
  });
});

describe("form value rules", () => {
  it.each([
    ["  12.5 ", 12.5],
    ["", null],
    ["   ", null],
    ["abc", null],
    ["0", 0],
  ])("number %j reads %s", (text, value) => {
    expect(numberValue(text)).toBe(value);
  });
  it("trims texts to null and reads years", () => {
    expect([textValue("  a b "), textValue("   "), yearValue(""), yearValue("2020")]).toEqual(["a b", null, null, 2020]);
  });
});

describe("editableStatusOf", () => {
  it.each([
    [{ status: "in_service_monitor", base_status: "out_of_service" }, "out_of_service"],
    [{ status: "in_service_monitor", base_status: null }, "needs_attention"],
    [{ status: "in_service_monitor" }, "needs_attention"],
    [{ status: "being_repaired", base_status: undefined }, "being_repaired"],
    [{ status: "ready", base_status: "in_service_monitor" }, "needs_attention"],
  ])("%j starts as %s", (record, status) => {
    expect(editableStatusOf(record)).toBe(status);
  });
});
