// @vitest-environment node
import { initialJobSiteForm, jobSiteFormReducer, type JobSiteFormDraft, type JobSiteFormEvent } from "./jobSiteForm";

const match = { token: "t1", address: "40 Elm Rd, Denver, CO" };
const stored = initialJobSiteForm({ address: "12 Main St", radius_meters: 152.4 });
const searched: JobSiteFormDraft = { ...stored, address: "40 Elm", addressEdited: true, matches: [match], selected: match };

it("starts from the stored address and the radius in feet", () => {
  expect(stored).toMatchObject({ address: "12 Main St", radius: "500", addressEdited: false, matches: null, saved: false });
  expect(initialJobSiteForm({ address: null, radius_meters: 100 }).address).toBe("");
});

it.each<[string, JobSiteFormDraft, JobSiteFormEvent, Partial<JobSiteFormDraft>]>([
  [
    "typing an address drops the match, the matches, a search failure and the saved line",
    { ...searched, searchError: "Offline.", saved: true },
    { type: "address-typed", address: "41 Elm" },
    { address: "41 Elm", addressEdited: true, selected: null, matches: null, searchError: null, saved: false },
  ],
  [
    "a search drops the chosen match and an earlier failure, keeping the matches shown",
    { ...searched, searchError: "Offline." },
    { type: "search-started" },
    { selected: null, isSearching: true, searchError: null, matches: [match] },
  ],
  [
    "a search's answer lists its matches",
    { ...stored, isSearching: true },
    { type: "search-answered", matches: [] },
    { matches: [], isSearching: false },
  ],
  [
    "a failed search lists nothing and says why",
    { ...searched, isSearching: true },
    { type: "search-failed", text: "Offline." },
    { matches: null, searchError: "Offline.", isSearching: false },
  ],
  [
    "choosing a match puts out the saved line",
    { ...searched, selected: null, saved: true },
    { type: "match-chosen", match },
    { selected: match, saved: false },
  ],
  [
    "typing a radius puts out the saved line",
    { ...stored, saved: true },
    { type: "radius-typed", radius: "250" },
    { radius: "250", saved: false },
  ],
  [
    "clearing the location drops the search",
    { ...searched, searchError: "Offline.", saved: true },
    { type: "clear-toggled", clear: true },
    { clear: true, selected: null, matches: null, searchError: null, saved: false, address: "40 Elm" },
  ],
  ["a save under way puts out the saved line", { ...stored, saved: true }, { type: "save-started" }, { saved: false }],
  [
    "a saved match becomes the stored address",
    searched,
    { type: "saved", address: match.address },
    { address: match.address, addressEdited: false, selected: null, matches: null, saved: true },
  ],
  [
    "a saved radius alone keeps the typed address",
    { ...stored, radius: "250" },
    { type: "saved", address: null },
    { address: "12 Main St", radius: "250", saved: true },
  ],
  [
    "a cleared location leaves no address and the box unticked",
    { ...stored, clear: true },
    { type: "saved", address: "" },
    { address: "", clear: false, saved: true },
  ],
])("%s", (_case, before, event, after) => {
  expect(jobSiteFormReducer(before, event)).toEqual({ ...before, ...after });
});
