/**
 * What the job-site form holds between its requests: the address as typed and
 * the match confirmed for it, the radius, the clearing of the location, the
 * last search and whether the last save went through. Pure: the form runs the
 * search and the save.
 */
import type { JobSiteCandidate, TimekeepingProject } from "@/records/timekeeping";
import { radiusFeetDraft } from "./jobSite";

export interface JobSiteFormDraft {
  address: string;
  /** The search match confirmed for the typed address. */
  selected: JobSiteCandidate | null;
  /** The radius field's text, in feet. */
  radius: string;
  clear: boolean;
  /** The address was changed since the stored one: it needs a confirmed match to be saved. */
  addressEdited: boolean;
  /** The last search's matches; null before a search, or once a change makes them stale. */
  matches: JobSiteCandidate[] | null;
  isSearching: boolean;
  searchError: string | null;
  /** The last save went through and nothing changed since. */
  saved: boolean;
}

export type JobSiteFormEvent =
  | { type: "address-typed"; address: string }
  | { type: "search-started" }
  | { type: "search-answered"; matches: JobSiteCandidate[] }
  | { type: "search-failed"; text: string }
  | { type: "match-chosen"; match: JobSiteCandidate }
  | { type: "radius-typed"; radius: string }
  | { type: "clear-toggled"; clear: boolean }
  | { type: "save-started" }
  /** The save went through; `address` is the one it stored, or null where the typed one stays. */
  | { type: "saved"; address: string | null };

export function initialJobSiteForm(project: Pick<TimekeepingProject, "address" | "radius_meters">): JobSiteFormDraft {
  return {
    address: project.address ?? "",
    selected: null,
    radius: radiusFeetDraft(project.radius_meters),
    clear: false,
    addressEdited: false,
    matches: null,
    isSearching: false,
    searchError: null,
    saved: false,
  };
}

export function jobSiteFormReducer(draft: JobSiteFormDraft, event: JobSiteFormEvent): JobSiteFormDraft {
  switch (event.type) {
    case "address-typed":
      return {
        ...draft,
        address: event.address,
        addressEdited: true,
        selected: null,
        matches: null,
        searchError: null,
        saved: false,
      };
    case "search-started":
      return { ...draft, selected: null, isSearching: true, searchError: null };
    case "search-answered":
      return { ...draft, matches: event.matches, isSearching: false };
    case "search-failed":
      return { ...draft, matches: null, searchError: event.text, isSearching: false };
    case "match-chosen":
      return { ...draft, selected: event.match, saved: false };
    case "radius-typed":
      return { ...draft, radius: event.radius, saved: false };
    case "clear-toggled":
      return { ...draft, clear: event.clear, selected: null, matches: null, searchError: null, saved: false };
    case "save-started":
      return { ...draft, saved: false };
    case "saved":
      return {
        ...draft,
        address: event.address ?? draft.address,
        clear: false,
        addressEdited: false,
        selected: null,
        matches: null,
        searchError: null,
        saved: true,
      };
  }
}
