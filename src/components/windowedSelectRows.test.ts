// @vitest-environment node
import { describe, expect, it } from "vitest";
import { selectRows, typeAheadMatch } from "./windowedSelectRows";

const options = (...labels: string[]) => labels.map((label, index) => ({ value: String(index), label }));

describe("selectRows", () => {
  it("heads each group, numbers options within their own set and skips groups without options", () => {
    const { rows, options: all } = selectRows([
      { key: "all", label: null, options: [{ value: "", label: "All projects" }] },
      { key: "2", label: "Summit", options: options("Deck", "Library") },
      { key: "4", label: "Empty", options: [] },
      { key: "3", label: "Canyon", options: options("Shed") },
    ]);
    expect(
      rows.map((row) => (row.kind === "heading" ? `# ${row.label}` : `${row.index} ${row.label} ${row.position}/${row.setSize}`)),
    ).toEqual(["0 All projects 1/1", "# Summit", "1 Deck 1/2", "2 Library 2/2", "# Canyon", "3 Shed 1/1"]);
    expect(all.map((option) => option.label)).toEqual(["All projects", "Deck", "Library", "Shed"]);
  });
});

describe("typeAheadMatch", () => {
  const labels = options("All projects", "Barn", "Basement", "bath", "Deck", "Barn loft");
  it.each([
    { typed: "b", current: 0, match: 1, why: "first option after the current one" },
    { typed: "b", current: 1, match: 2, why: "the same letter again steps on" },
    { typed: "bbb", current: 2, match: 3, why: "a repeated letter still steps, case aside" },
    { typed: "b", current: 5, match: 1, why: "round past the end" },
    { typed: "bar", current: 1, match: 1, why: "a longer text may stay on the current option" },
    { typed: "barn l", current: 1, match: 5, why: "spaces belong to the text" },
    { typed: "z", current: 0, match: -1, why: "nothing starts so" },
    { typed: "d", current: -1, match: 4, why: "no current option" },
  ])("$typed from $current: $why", ({ typed, current, match }) => {
    expect(typeAheadMatch(labels, typed, current)).toBe(match);
  });
});
