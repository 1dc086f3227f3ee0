// @vitest-environment node
import { areaCircles, featureCircles, importedSpecifiers, resolveInSrc } from "./importGraph";

describe("the import graph", () => {
  const node = (file: string, ...targets: string[]) => ({ file, targets: targets.map((target) => ({ target })) });

  it.each([
    ["no feature imports another", [node("features/a/A.ts", "lib/api", "records/projects")], []],
    ["imports one way only", [node("features/a/A.ts", "features/b/B"), node("features/b/B.ts", "features/c/C")], []],
    [
      "a feature's own files import each other",
      [node("features/a/A.ts", "features/a/lib/x"), node("features/a/lib/x.ts", "features/a/A")],
      [],
    ],
    [
      "two features import each other",
      [
        node("features/field-notes/Page.tsx", "features/calendar/sync/calendarSynchronization"),
        node("features/calendar/Grid.tsx", "features/field-notes/projectsApi"),
        node("features/calendar/Panel.tsx", "features/field-notes/projectsApi"),
      ],
      [
        [
          "calendar → field-notes → calendar",
          "  src/features/calendar/Grid.tsx -> src/features/field-notes/projectsApi",
          "  src/features/calendar/Panel.tsx -> src/features/field-notes/projectsApi",
          "  src/features/field-notes/Page.tsx -> src/features/calendar/sync/calendarSynchronization",
        ].join("\n"),
      ],
    ],
    [
      "a circle through three features, told once",
      [node("features/a/A.ts", "features/b/B"), node("features/b/B.ts", "features/c/C"), node("features/c/C.ts", "features/a/A")],
      [
        [
          "a → b → c → a",
          "  src/features/a/A.ts -> src/features/b/B",
          "  src/features/b/B.ts -> src/features/c/C",
          "  src/features/c/C.ts -> src/features/a/A",
        ].join("\n"),
      ],
    ],
    [
      "many imports tie one feature to the next",
      [1, 2, 3, 4, 5].map((n) => node(`features/a/A${n}.ts`, "features/b/B")).concat(node("features/b/B.ts", "features/a/A1")),
      [
        [
          "a → b → a",
          "  src/features/a/A1.ts -> src/features/b/B",
          "  src/features/a/A2.ts -> src/features/b/B",
          "  src/features/a/A3.ts -> src/features/b/B",
          "  … and 2 more",
          "  src/features/b/B.ts -> src/features/a/A1",
        ].join("\n"),
      ],
    ],
  ])("finds the circles between features when %s", (_case, graph, circles) => {
    expect(featureCircles(graph)).toEqual(circles);
  });

  it.each([
    [
      "areas that import only shared folders",
      [node("features/f/a/A.ts", "features/f/lib/x"), node("features/f/b/B.ts", "features/f/components/C")],
      [],
    ],
    [
      "the page imports its areas",
      [node("features/f/Page.tsx", "features/f/a/A", "features/f/b/B"), node("features/f/a/A.ts", "features/f/b/B")],
      [],
    ],
    [
      "two areas import each other",
      [node("features/f/a/components/A.tsx", "features/f/b/lib/y"), node("features/f/b/lib/y.ts", "features/f/a/lib/x")],
      [
        [
          "f/a → f/b → f/a",
          "  src/features/f/a/components/A.tsx -> src/features/f/b/lib/y",
          "  src/features/f/b/lib/y.ts -> src/features/f/a/lib/x",
        ].join("\n"),
      ],
    ],
    [
      "a shared folder imports an area that imports it back",
      [node("features/f/lib/x.ts", "features/f/a/A"), node("features/f/a/A.ts", "features/f/lib/x")],
      [
        [
          "f (shared) → f/a → f (shared)",
          "  src/features/f/lib/x.ts -> src/features/f/a/A",
          "  src/features/f/a/A.ts -> src/features/f/lib/x",
        ].join("\n"),
      ],
    ],
    [
      "an area imports the page that puts it together",
      [node("features/f/Page.tsx", "features/f/a/A"), node("features/f/a/A.ts", "features/f/Page")],
      [
        [
          "f (top) → f/a → f (top)",
          "  src/features/f/Page.tsx -> src/features/f/a/A",
          "  src/features/f/a/A.ts -> src/features/f/Page",
        ].join("\n"),
      ],
    ],
    [
      "a test of one area reaches into another, or a stylesheet at the top",
      [
        node("features/f/a/A.test.ts", "features/f/b/B"),
        node("features/f/b/B.ts", "features/f/a/A", "features/f/Page.css"),
        node("features/f/Page.tsx", "features/f/b/B"),
      ],
      [],
    ],
    [
      "areas of two features, which the feature check covers",
      [node("features/f/a/A.ts", "features/g/b/B"), node("features/g/b/B.ts", "features/f/a/A")],
      [],
    ],
  ])("finds the circles between a feature's areas when %s", (_case, graph, found) => {
    expect(areaCircles(graph)).toEqual(found);
  });

  it.each([
    ["features/leads/LeadsPage.tsx", "../../lib/api", "lib/api"],
    ["features/leads/LeadsPage.tsx", "@/components/form", "components/form"],
    ["features/leads/LeadsPage.tsx", "./LeadCard.tsx", "features/leads/LeadCard"],
    ["features/leads/LeadsPage.tsx", "react", null],
  ])("resolves %s's import %s", (file, specifier, target) => {
    expect(resolveInSrc(file, specifier)).toBe(target);
  });

  it("finds static, re-exported, type-only and literal dynamic imports, not comments", () => {
    const source = [
      'import { a } from "./a";',
      'import type { B } from "@/b";',
      'import "./side-effect.css";',
      'export { c } from "../c";',
      'export * from "./d";',
      'const e = () => import("./e");',
      "const f = (name: string) => import(name);",
      '// import { g } from "./g";',
      'const text = "import h from \\"./h\\"";',
      "export const J = <div />;",
    ].join("\n");
    expect(importedSpecifiers("x.tsx", source).sort()).toEqual(["../c", "./a", "./d", "./e", "./side-effect.css", "@/b"]);
  });
});
