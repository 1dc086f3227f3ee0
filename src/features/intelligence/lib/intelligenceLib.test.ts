// @vitest-environment node
import { describe, expect, it } from "vitest";
import { INTELLIGENCE_SECTION_KEYS, type IntelligenceSection, type IntelligenceSummary } from "@/records/intelligence";
import { parseCollapsed } from "./collapsedSections";
import { copyEntriesOf, copyTexts } from "./copyEntries";

function summaryWith(sections: Partial<Record<string, Partial<IntelligenceSection>>>): IntelligenceSummary {
  return Object.fromEntries(
    INTELLIGENCE_SECTION_KEYS.map((key) => [key, { key, title: key, summary: "", metrics: [], items: [], ...sections[key] }]),
  ) as IntelligenceSummary;
}

// Sections listed out of order on purpose: entries follow the page's order, not the answer's.
const SUMMARY = summaryWith({
  upcoming_risks: { title: "Upcoming Risks", items: [{ id: 7, title: "Fence job", subtitle: "No estimate" }] },
  business_health: {
    title: "Business Health",
    metrics: [{ label: "Active Projects", value: "12" }],
    items: [
      { id: "a", title: "Deck", subtitle: "In progress", value: "12 h open" },
      { id: "b", title: "Roof", value: "3 h open" },
      { id: "c", title: "Porch", subtitle: "", value: "" },
    ],
  },
});

describe("copy entries", () => {
  it("flattens metrics then items, sections in order, with their keys and copy titles", () => {
    expect(copyEntriesOf(SUMMARY)).toEqual([
      { key: "business_health:metric:Active Projects", copyTitle: "Business Health: Active Projects - 12" },
      { key: "business_health:a", copyTitle: "Business Health: Deck - In progress - 12 h open" },
      { key: "business_health:b", copyTitle: "Business Health: Roof - 3 h open" },
      { key: "business_health:c", copyTitle: "Business Health: Porch" },
      { key: "upcoming_risks:7", copyTitle: "Upcoming Risks: Fence job - No estimate" },
    ]);
    expect(copyEntriesOf(undefined)).toEqual([]);
  });

  it.each([
    {
      name: "nothing selected: the copy set is every entry",
      selected: [],
      expected: {
        selected: "",
        checklist: [
          "☐ Business Health: Active Projects - 12",
          "☐ Business Health: Deck - In progress - 12 h open",
          "☐ Business Health: Roof - 3 h open",
          "☐ Business Health: Porch",
          "☐ Upcoming Risks: Fence job - No estimate",
        ].join("\n"),
        selectedCount: 0,
        copySetCount: 5,
      },
    },
    {
      name: "two items selected: only those, in entry order",
      selected: ["upcoming_risks:7", "business_health:b"],
      expected: {
        selected: "Business Health: Roof - 3 h open\nUpcoming Risks: Fence job - No estimate",
        checklist: "☐ Business Health: Roof - 3 h open\n☐ Upcoming Risks: Fence job - No estimate",
        selectedCount: 2,
        copySetCount: 2,
      },
    },
    {
      name: "a stale key from an older answer selects nothing",
      selected: ["business_health:gone"],
      expected: { selected: "", selectedCount: 0, copySetCount: 5 },
    },
  ])("$name", ({ selected, expected }) => {
    const texts = copyTexts(copyEntriesOf(SUMMARY), new Set(selected));
    expect(texts).toMatchObject(expected);
    expect(texts.forAi).toBe(`Velmora Intelligence\n\n${texts.checklist}`);
  });

  it("copies nothing from an empty summary", () => {
    const texts = copyTexts(copyEntriesOf(summaryWith({})), new Set());
    expect([texts.selected, texts.checklist, texts.copySetCount]).toEqual(["", "", 0]);
  });
});

describe("collapsed sections in storage", () => {
  it.each([
    [null, []],
    ['["business_health","upcoming_risks"]', ["business_health", "upcoming_risks"]],
    ['["business_health",3,null,{"a":1},"timeline_highlights"]', ["business_health", "timeline_highlights"]],
    ['{"business_health":true}', []],
    ['"business_health"', []],
    ["not json", []],
    ["", []],
  ])("reads %j as %j", (stored, expected) => {
    expect([...parseCollapsed(stored)]).toEqual(expected);
  });
});
