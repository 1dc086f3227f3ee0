// @vitest-environment node
import { estimate, snapshot, totals } from "@/features/finance/testing/estimateFixtures";
import { newEstimateLine } from "@/features/finance/lib/estimateDraft";
import { estimateEditor, initialEditorState, type EstimateEditorAction, type EstimateEditorState } from "./estimateEditor";

const LOGO = "https://cdn.example.test/logo.png";
const start = initialEditorState("North Shop", LOGO);
const run = (actions: EstimateEditorAction[], state: EstimateEditorState = start) => actions.reduce(estimateEditor, state);
const saved = estimate();
const approved = estimate({ id: 6, status: "approved", snapshot: snapshot({ discount: "25", discount_mode: "fixed" }) });

describe("opening and closing the editor", () => {
  it("starts closed on a new draft with the business's name and a logo it can draw", () => {
    expect(start).toMatchObject({ editorOpen: false, current: null, changed: false, calculation: null, preview: null });
    expect(start.draft).toMatchObject({ company_name: "North Shop", logo_url: LOGO });
    expect(initialEditorState("North Shop", "http://plain.example.test/logo.png").draft.logo_url).toBe("");
  });

  it.each<[string, EstimateEditorAction[], Partial<EstimateEditorState>]>([
    [
      "a saved estimate opens on its snapshot, unchanged",
      [
        { type: "edit", fields: { title: "Typed" } },
        { type: "open", estimate: saved },
      ],
      { editorOpen: true, current: saved, changed: false, calculation: saved.snapshot, changeOrderParent: null },
    ],
    [
      "a new estimate opens on a fresh branded draft",
      [
        { type: "open", estimate: saved },
        { type: "openNew", company: "South Shop", logo: "" },
      ],
      { editorOpen: true, current: null, changed: false, calculation: null, changeOrderParent: null },
    ],
    [
      "closing forgets the estimate, its calculation and the change",
      [{ type: "open", estimate: saved }, { type: "edit", fields: { title: "Typed" } }, { type: "close" }],
      { editorOpen: false, current: null, changed: false, calculation: null },
    ],
  ])("%s", (_case, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });

  it("takes a saved estimate's fields into the draft and a new estimate's branding from the business", () => {
    expect(run([{ type: "open", estimate: saved }]).draft).toMatchObject({ title: "Porch", expected_version: 2 });
    expect(run([{ type: "openNew", company: "South Shop", logo: "" }]).draft).toMatchObject({
      title: "",
      company_name: "South Shop",
      logo_url: "",
    });
  });

  it("drafts a change order from an approved estimate: its pricing, one labor line, no discount", () => {
    const state = run([
      { type: "open", estimate: approved },
      { type: "startChangeOrder", estimate: approved },
    ]);
    expect(state).toMatchObject({ editorOpen: true, current: null, changeOrderParent: 6, calculation: null, changed: false });
    expect(state.draft).toMatchObject({
      title: "Change order · Porch",
      company_name: "North Shop",
      expected_version: 1,
      discount: "0",
      discount_mode: "none",
      lines: [newEstimateLine("labor")],
    });
  });
});

describe("editing the draft", () => {
  const opened = run([{ type: "open", estimate: saved }]);
  const twoLines = run([{ type: "edit", fields: { lines: [newEstimateLine("material"), newEstimateLine("labor")] } }], opened);

  it.each<[string, EstimateEditorAction, (state: EstimateEditorState) => unknown, unknown]>([
    ["a field", { type: "edit", fields: { customer: "Dale" } }, (state) => state.draft.customer, "Dale"],
    ["a line", { type: "editLine", index: 1, fields: { quantity: "3" } }, (state) => state.draft.lines[1].quantity, "3"],
    ["a removed line", { type: "removeLine", index: 0 }, (state) => state.draft.lines.map((line) => line.kind), ["labor"]],
  ])("marks the draft changed for %s", (_case, action, read, value) => {
    const state = estimateEditor(twoLines, action);
    expect(read(state)).toEqual(value);
    expect(state.changed).toBe(true);
    expect(state.current).toBe(saved);
  });

  it("moves an older margin to markup, which counts as a change and needs a new calculation", () => {
    const margin = estimate({ snapshot: snapshot({ profit_mode: "margin" }) });
    const state = run([{ type: "open", estimate: margin }, { type: "profitAsMarkup" }]);
    expect(state).toMatchObject({ changed: true, calculation: null });
    expect(state.draft.profit_mode).toBe("markup");
  });
});

describe("the live calculation", () => {
  const answer = snapshot({ totals: totals(777) });

  it.each<[string, EstimateEditorAction[], Partial<EstimateEditorState>]>([
    ["a run under way", [{ type: "calculationStarted" }], { calculating: true, calculationError: "", calculation: null }],
    [
      "an answer",
      [{ type: "calculationStarted" }, { type: "calculated", snapshot: answer }],
      { calculating: false, calculationError: "", calculation: answer },
    ],
    [
      "a refusal, keeping the last total",
      [{ type: "calculated", snapshot: answer }, { type: "calculationStarted" }, { type: "calculationFailed", error: "Bad" }],
      { calculating: false, calculationError: "Bad", calculation: answer },
    ],
    [
      "a new run after a refusal",
      [{ type: "calculationFailed", error: "Bad" }, { type: "calculationStarted" }],
      { calculating: true, calculationError: "" },
    ],
    [
      "a stop",
      [{ type: "calculationFailed", error: "Bad" }, { type: "calculationStarted" }, { type: "calculationStopped" }],
      { calculating: false, calculationError: "" },
    ],
  ])("shows %s", (_case, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });

  it("leaves an idle state as it is when the calculation stops", () => {
    expect(estimateEditor(start, { type: "calculationStopped" })).toBe(start);
  });
});

describe("the preview's calculation", () => {
  const reordered = Object.fromEntries(Object.entries(saved.snapshot).reverse()) as typeof saved.snapshot;
  const repriced = snapshot({ totals: totals(12000) });

  it.each<[string, EstimateEditorAction[], typeof repriced, boolean]>([
    ["the saved estimate's snapshot with its keys reordered", [{ type: "open", estimate: saved }], reordered, false],
    ["new prices of the saved estimate", [{ type: "open", estimate: saved }], repriced, true],
    ["any answer for a new draft", [{ type: "openNew", company: "North Shop", logo: "" }], repriced, false],
  ])("counts %s as a change", (_case, actions, shown, changed) => {
    const state = run([...actions, { type: "previewCalculated", snapshot: shown }]);
    expect(state.calculation).toBe(shown);
    expect(state.changed).toBe(changed);
  });

  it("keeps a draft changed by typing changed", () => {
    const state = run([
      { type: "open", estimate: saved },
      { type: "edit", fields: { title: "Typed" } },
      { type: "previewCalculated", snapshot: reordered },
    ]);
    expect(state.changed).toBe(true);
  });

  it("shows and closes the preview", () => {
    const preview = { kind: "estimate", status: "draft", snapshot: repriced };
    const shown = estimateEditor(start, { type: "showPreview", preview });
    expect(shown.preview).toBe(preview);
    expect(estimateEditor(shown, { type: "showPreview", preview: null }).preview).toBeNull();
  });
});
