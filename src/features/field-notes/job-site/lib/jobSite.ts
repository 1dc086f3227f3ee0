/** The job-site form's rules: the radius in feet against the service's metres, and when it can search or save. */

/** Metres in one foot (the name is kept from the service's own code; the value is right as used). */
export const FEET_PER_METER_FACTOR = 0.3048;

export const MIN_RADIUS_FEET = 3.281;
export const MAX_RADIUS_FEET = 32808;

/** The radius draft: the stored metres in feet at full precision (100 m gives 328.0839895013123). */
export function radiusFeetDraft(radiusMeters: number): string {
  return String(radiusMeters / FEET_PER_METER_FACTOR);
}

/** "<feet>-foot radius", the feet rounded to a whole number. */
export function radiusLine(radiusMeters: number): string {
  return `${Math.round(radiusMeters / FEET_PER_METER_FACTOR)}-foot radius`;
}

export function radiusMeters(feetDraft: string): number {
  return Number(feetDraft) * FEET_PER_METER_FACTOR;
}

export interface JobSiteFormState {
  address: string;
  selectedToken: string | null;
  clear: boolean;
  addressEdited: boolean;
  isSearching: boolean;
  isSaving: boolean;
}

export function canSearchAddress(state: JobSiteFormState): boolean {
  return !state.clear && !state.isSearching && state.address.trim().length >= 5;
}

/** An edited address needs a confirmed match before saving, unless the location is being cleared. */
export function canSaveJobSite(state: JobSiteFormState): boolean {
  if (state.isSaving || state.isSearching) return false;
  return state.clear || !state.addressEdited || state.selectedToken !== null;
}
