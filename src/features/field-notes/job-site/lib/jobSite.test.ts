// @vitest-environment node
import { canSaveJobSite, canSearchAddress, radiusFeetDraft, radiusLine, radiusMeters, type JobSiteFormState } from "./jobSite";

it.each([
  [152.4, "500", "500-foot radius"],
  [100, "328.0839895013123", "328-foot radius"],
  [1, "3.280839895013123", "3-foot radius"],
])("%s m reads as the draft %s and the line %s", (meters, draft, line) => {
  expect(radiusFeetDraft(meters)).toBe(draft);
  expect(radiusLine(meters)).toBe(line);
});

it("sends feet × 0.3048 as metres", () => {
  expect(radiusMeters("500")).toBeCloseTo(152.4, 10);
  expect(radiusMeters(radiusFeetDraft(100))).toBeCloseTo(100, 10);
});

const state = (fields: Partial<JobSiteFormState>): JobSiteFormState => ({
  address: "12 Main St",
  selectedToken: null,
  clear: false,
  addressEdited: false,
  isSearching: false,
  isSaving: false,
  ...fields,
});

it.each([
  ["an untouched address (a radius change alone)", state({}), true, true],
  ["an edited address without a match", state({ addressEdited: true }), true, false],
  ["an edited address with a match", state({ addressEdited: true, selectedToken: "t1" }), true, true],
  ["an edited address while clearing", state({ addressEdited: true, clear: true }), false, true],
  ["a trimmed address of 4 characters", state({ address: "  12 M  " }), false, true],
  ["a search running", state({ isSearching: true }), false, false],
  ["a save running", state({ isSaving: true }), true, false],
])("%s: search %s, save %s", (_name, entry, search, save) => {
  expect([canSearchAddress(entry), canSaveJobSite(entry)]).toEqual([search, save]);
});
