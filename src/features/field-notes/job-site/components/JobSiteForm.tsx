import { useId, useReducer, type FormEvent } from "react";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { searchJobSiteAddress, type TimekeepingProject } from "@/records/timekeeping";
import { FormAlert } from "@/features/field-notes/components/FormAlert";
import { jobSiteWrites } from "../api/jobSiteWrites";
import { MAX_RADIUS_FEET, MIN_RADIUS_FEET, canSaveJobSite, canSearchAddress, radiusMeters } from "../lib/jobSite";
import { initialJobSiteForm, jobSiteFormReducer, type JobSiteFormEvent } from "../lib/jobSiteForm";

/** Find and confirm a street address, set the radius in feet, or clear the location; then save. */
export function JobSiteForm({ project }: { project: TimekeepingProject }) {
  const groupName = useId();
  const [draft, dispatch] = useReducer(jobSiteFormReducer, project, initialJobSiteForm);
  const save = useResourceWrite(jobSiteWrites.save);
  const { address, selected, clear, matches, isSearching } = draft;
  const state = {
    address,
    selectedToken: selected?.token ?? null,
    clear,
    addressEdited: draft.addressEdited,
    isSearching,
    isSaving: save.isPending,
  };

  /** A change of the form, which puts out what was said about the last save. */
  function edit(event: JobSiteFormEvent) {
    save.clearError();
    dispatch(event);
  }

  // The address search only reads: its busy state and failure are the form's own, not a write's.
  async function search() {
    dispatch({ type: "search-started" });
    try {
      dispatch({ type: "search-answered", matches: await searchJobSiteAddress(project.id, address) });
    } catch (failure) {
      dispatch({ type: "search-failed", text: errorText(failure, "The address could not be searched.") });
    }
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (!canSaveJobSite(state)) return;
    dispatch({ type: "save-started" });
    const update = { address_token: selected?.token ?? null, radius_meters: radiusMeters(draft.radius), clear_location: clear };
    const outcome = await save.run({ projectId: project.id, update });
    // A cleared location has no address; a confirmed match stores its own.
    if (outcome.ok) dispatch({ type: "saved", address: clear ? "" : (selected?.address ?? null) });
  }

  return (
    <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-3">
      <div className="flex flex-wrap items-end gap-2">
        <label className="flex min-w-64 flex-1 flex-col gap-1 text-sm font-medium text-graphite">
          Street address
          <input
            className={formInputClass}
            placeholder="Street, city, state and ZIP"
            autoComplete="street-address"
            maxLength={500}
            disabled={clear || isSearching}
            value={address}
            onChange={(event) => edit({ type: "address-typed", address: event.target.value })}
          />
        </label>
        <button type="button" className={secondaryButtonClass} disabled={!canSearchAddress(state)} onClick={() => void search()}>
          {isSearching ? "Finding address…" : "Find address"}
        </button>
      </div>
      {matches && !clear && (
        <fieldset className="flex flex-col gap-1">
          <legend className="text-sm font-medium text-graphite">Confirm the job-site address</legend>
          {matches.length === 0 ? (
            <p className="text-sm text-graphite">
              No matching street address. Check the street number, city, state and ZIP, then try again.
            </p>
          ) : (
            matches.map((match) => (
              <label key={match.token} className="flex items-center gap-2 text-sm text-ink">
                <input
                  type="radio"
                  name={groupName}
                  checked={selected?.token === match.token}
                  onChange={() => edit({ type: "match-chosen", match })}
                />
                {match.address}
              </label>
            ))
          )}
        </fieldset>
      )}
      <label className="flex max-w-xs flex-col gap-1 text-sm font-medium text-graphite">
        Radius (feet)
        <input
          type="number"
          required
          min={MIN_RADIUS_FEET}
          max={MAX_RADIUS_FEET}
          step="any"
          className={formInputClass}
          value={draft.radius}
          onChange={(event) => edit({ type: "radius-typed", radius: event.target.value })}
        />
      </label>
      <p className="text-xs text-graphite">
        Default: 500 feet. Address locations are approximate; confirm the match before saving.
      </p>
      <label className="flex items-center gap-2 text-sm text-ink">
        <input
          type="checkbox"
          checked={clear}
          onChange={(event) => edit({ type: "clear-toggled", clear: event.target.checked })}
        />
        Clear job-site location. Clock punches will need review until a location is set.
      </label>
      <div>
        <BusyButton busy={state.isSaving} className={primaryButtonClass} disabled={!canSaveJobSite(state)}>
          Save job site
        </BusyButton>
      </div>
      {draft.saved && (
        <p role="status" className="text-sm text-graphite">
          Job site saved.
        </p>
      )}
      <FormAlert message={save.error ?? draft.searchError} />
      <p className="text-xs text-graphite">
        This product uses the Census Bureau Data API but is not endorsed or certified by the Census Bureau.
      </p>
    </form>
  );
}
