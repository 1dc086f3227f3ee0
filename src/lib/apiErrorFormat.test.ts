import { formatApiDetail } from "./apiErrorFormat";

const UNREADABLE = "The action could not be completed. Please check your information and try again.";

describe("formatApiDetail", () => {
  it.each([
    ["null", null, ""],
    ["absent", undefined, ""],
    ["a text", "Project not found.", "Project not found."],
    ["an object with a text message", { message: "Slow down." }, "Slow down."],
    ["an object without a text message", { message: 5 }, UNREADABLE],
    ["the legal-acceptance object", { code: "legal_acceptance_required", required_versions: {} }, UNREADABLE],
    ["a number", 42, UNREADABLE],
    ["a boolean", false, UNREADABLE],
    ["an empty list", [], "Please check the highlighted values and try again."],
    ["a list of non-objects only", [null, 3], "Please check the highlighted values and try again."],
  ])("formats %s", (_name, detail, expected) => {
    expect(formatApiDetail(detail)).toBe(expected);
  });

  it.each([
    [
      "the documented line example",
      { loc: ["body", "lines", 0, "unit_price"], type: "decimal_max_places", ctx: { decimal_places: 2 } },
      "Line 1 · Unit Price: use no more than 2 decimal places.",
    ],
    [
      "tax rate without ctx",
      { loc: ["body", "tax_percent"], type: "decimal_max_places" },
      "Tax Rate: use no more than 6 decimal places.",
    ],
    [
      "another field without ctx",
      { loc: ["body", "quantity"], type: "decimal_max_places" },
      "Quantity: use no more than 3 decimal places.",
    ],
    ["a missing body", { loc: ["body"], type: "missing", msg: "Field required" }, "This Field is required."],
    ["a too-short text", { loc: ["body", "hire_date"], type: "string_too_short" }, "Hire Date is required."],
    [
      "a value error prefix",
      { loc: ["body", "full_name"], type: "value_error", msg: "Value error, Name is taken" },
      "Employee Name: Name is taken",
    ],
    ["no msg", { loc: ["query", "project_id"], type: "int_parsing" }, "Project: Please check this value."],
    ["no loc", { type: "value_error", msg: "Bad" }, "This Field: Bad"],
    [
      "path roots and lines dropped",
      { loc: ["path", "lines", 2, "expected_version"], type: "x", msg: "stale" },
      "Line 3 · Version: stale",
    ],
    ["several words", { loc: ["body", "workers_comp_class"], type: "x", msg: "bad" }, "Workers Comp Class: bad"],
  ])("formats one validation error: %s", (_name, element, expected) => {
    expect(formatApiDetail([element])).toBe(expected);
  });

  it("joins the elements with a space and skips those that give nothing", () => {
    const detail = [
      { loc: ["body", "profit_percent"], type: "missing" },
      "not an object",
      { loc: ["body", "overhead_percent"], type: "x", msg: "too high" },
    ];
    expect(formatApiDetail(detail)).toBe("Profit is required. Overhead: too high");
  });
});
