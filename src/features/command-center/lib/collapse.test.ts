// @vitest-environment node
import {
  collapsePrefix,
  parseCollapsedBusinesses,
  parseCollapsedKeys,
  parseViewMode,
  procedureGroupKey,
  sectionKey,
  toggled,
} from "./collapse";

describe("stored command-center preferences", () => {
  it.each([
    ["grouped", "grouped"],
    ["Grouped", "overall"],
    ["overall", "overall"],
    [null, "overall"],
  ])("view mode %j opens %s", (stored, mode) => {
    expect(parseViewMode(stored)).toBe(mode);
  });

  it.each([
    ['[3, "x", null]', [3, null]],
    ["[1.5, 1e400, true, {}]", [1.5]],
    ['{"a": 1}', []],
    ["not json", []],
    [null, []],
  ])("collapsed businesses %j restore %j", (stored, set) => {
    expect([...parseCollapsedBusinesses(stored)]).toEqual(set);
  });

  it.each([
    ['["workspace:12:today", 4, "overall:op:weekly"]', ["workspace:12:today", "overall:op:weekly"]],
    ["[", []],
  ])("collapsed keys %j restore %j", (stored, keys) => {
    expect([...parseCollapsedKeys(stored)]).toEqual(keys);
  });
});

describe("collapse keys", () => {
  it.each([
    [sectionKey(collapsePrefix.workspace(12), "today"), "workspace:12:today"],
    [sectionKey(collapsePrefix.overall, "waiting"), "overall:waiting"],
    [sectionKey(collapsePrefix.business(null), "inbox"), "business:null:inbox"],
    [procedureGroupKey(collapsePrefix.workspace("personal"), "daily"), "workspace:personal:op:daily"],
    [procedureGroupKey(collapsePrefix.overall, "weekly"), "overall:op:weekly"],
    [procedureGroupKey(collapsePrefix.business(5), "custom"), "business:5:op:custom"],
  ])("%s", (key, expected) => {
    expect(key).toBe(expected);
  });

  it("toggles a key in and out without touching the given set", () => {
    const folded = new Set(["overall:today"]);
    expect([...toggled(folded, "overall:inbox")]).toEqual(["overall:today", "overall:inbox"]);
    expect([...toggled(folded, "overall:today")]).toEqual([]);
    expect([...folded]).toEqual(["overall:today"]);
  });
});
