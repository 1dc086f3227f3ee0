import { useId, useState, type FormEvent } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { formInputClass, primaryButtonClass, secondaryButtonClass, BusyButton } from "@/components/form";
import {
  searchJobSiteAddress,
  setJobSite,
  timekeepingKeys,
  type JobSiteCandidate,
  type TimekeepingProject,
} from "@/records/timekeeping";
import { projectKeys } from "@/records/projects";
import { errorMessage } from "@/features/field-notes/lib/errorMessage";
import {
  MAX_RADIUS_FEET,
  MIN_RADIUS_FEET,
  canSaveJobSite,
  canSearchAddress,
  radiusFeetDraft,
  radiusMeters,
} from "../lib/jobSite";
import { FormAlert } from "@/features/field-notes/components/FormAlert";

/** Find and confirm a street address, set the radius in feet, or clear the location; then save. */
export function JobSiteForm({ project }: { project: TimekeepingProject }) {
  const queryClient = useQueryClient();
  const groupName = useId();
  const [address, setAddress] = useState(project.address ?? "");
  const [selected, setSelected] = useState<JobSiteCandidate | null>(null);
  const [radius, setRadius] = useState(() => radiusFeetDraft(project.radius_meters));
  const [clear, setClear] = useState(false);
  const [addressEdited, setAddressEdited] = useState(false);
  const [matches, setMatches] = useState<JobSiteCandidate[] | null>(null);
  const [isSearching, setIsSearching] = useState(false);
  const [isSaving, setIsSaving] = useState(false);
  const [searchError, setSearchError] = useState<string | null>(null);
  const [saveResult, setSaveResult] = useState<{ ok: true } | { ok: false; message: string } | null>(null);
  const state = { address, selectedToken: selected?.token ?? null, clear, addressEdited, isSearching, isSaving };

  async function search() {
    setSelected(null);
    setIsSearching(true);
    setSearchError(null);
    try {
      setMatches(await searchJobSiteAddress(project.id, address));
    } catch (error) {
      setMatches(null);
      setSearchError(errorMessage(error, "The address could not be searched."));
    } finally {
      setIsSearching(false);
    }
  }

  async function save(event: FormEvent) {
    event.preventDefault();
    if (!canSaveJobSite(state)) return;
    setIsSaving(true);
    setSaveResult(null);
    try {
      await setJobSite(project.id, {
        address_token: selected?.token ?? null,
        radius_meters: radiusMeters(radius),
        clear_location: clear,
      });
      if (clear) setAddress("");
      else if (selected) setAddress(selected.address);
      setClear(false);
      setAddressEdited(false);
      setSelected(null);
      setMatches(null);
      setSearchError(null);
      await queryClient.invalidateQueries({ queryKey: timekeepingKeys.all });
      await queryClient.invalidateQueries({ queryKey: projectKeys.all });
      setSaveResult({ ok: true });
    } catch (error) {
      setSaveResult({ ok: false, message: errorMessage(error, "The job site could not be saved.") });
    } finally {
      setIsSaving(false);
    }
  }

  const failure = saveResult && !saveResult.ok ? saveResult.message : searchError;
  return (
    <form onSubmit={(event) => void save(event)} className="flex flex-col gap-3">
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
            onChange={(event) => {
              setAddress(event.target.value);
              setAddressEdited(true);
              setSelected(null);
              setMatches(null);
              setSearchError(null);
              setSaveResult(null);
            }}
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
                  onChange={() => {
                    setSelected(match);
                    setSaveResult(null);
                  }}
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
          value={radius}
          onChange={(event) => {
            setRadius(event.target.value);
            setSaveResult(null);
          }}
        />
      </label>
      <p className="text-xs text-graphite">
        Default: 500 feet. Address locations are approximate; confirm the match before saving.
      </p>
      <label className="flex items-center gap-2 text-sm text-ink">
        <input
          type="checkbox"
          checked={clear}
          onChange={(event) => {
            setClear(event.target.checked);
            setSelected(null);
            setMatches(null);
            setSearchError(null);
            setSaveResult(null);
          }}
        />
        Clear job-site location. Clock punches will need review until a location is set.
      </label>
      <div>
        <BusyButton busy={state.isSaving} className={primaryButtonClass} disabled={!canSaveJobSite(state)}>
          Save job site
        </BusyButton>
      </div>
      {saveResult?.ok && (
        <p role="status" className="text-sm text-graphite">
          Job site saved.
        </p>
      )}
      <FormAlert message={failure} />
      <p className="text-xs text-graphite">
        This product uses the Census Bureau Data API but is not endorsed or certified by the Census Bureau.
      </p>
    </form>
  );
}
