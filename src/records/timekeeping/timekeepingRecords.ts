/** The records the service's timekeeping endpoints exchange. */

export interface ClassCode {
  id: number;
  business_id: number;
  code: string;
  description: string;
  is_active: boolean;
}

export interface TimekeepingProject {
  id: number;
  business_id: number;
  name: string;
  class_code_tracking_enabled: boolean;
  address: string | null;
  latitude: number | null;
  radius_meters: number;
}

export interface PunchLocation {
  latitude: number;
  longitude: number;
  accuracy_meters: number;
}

export type LocationError = "denied" | "timeout" | "unavailable";

/** What a punch says about the position: the position itself, or why there is none. */
export type PunchLocationFields = { location: PunchLocation } | { location: null; location_error: LocationError };

export interface CurrentShift {
  project_id: number;
  project: string;
  clock_in_at: string;
  timezone: string;
  class_code: string | null;
  class_description: string | null;
}

export type PunchResult = "inside" | "outside" | "inaccurate" | "unconfigured" | "unavailable";

export interface TimePunch {
  kind: string;
  result: PunchResult | string;
  location_error: string | null;
}

export interface CorrectionSnapshot {
  clock_in_at: string;
  clock_out_at: string | null;
  notes: string | null;
  class_code: string | null;
  class_description: string | null;
}

export interface TimeEntryCorrection {
  id: number;
  actor: string;
  changed_at: string;
  reason: string;
  original: CorrectionSnapshot;
  corrected: CorrectionSnapshot;
}

export interface TimeEntry {
  id: number;
  /** The employee's `tenant_user_id`. */
  user_id: number;
  business_id: number;
  project: string;
  employee: string;
  work_date: string;
  clock_in_at: string;
  clock_out_at: string | null;
  duration_seconds: number | null;
  timezone: string;
  class_code_id: number | null;
  class_code: string | null;
  class_description: string | null;
  class_code_tracking_enabled: boolean;
  notes: string | null;
  version: number;
  exception: boolean;
  punches: TimePunch[];
  corrections: TimeEntryCorrection[];
}

export interface ClassCodeBody {
  code: string;
  description: string;
}

export interface PunchCorrectionBody {
  version: number;
  class_code_id?: number;
  clock_in_at: string;
  clock_out_at: string | null;
  notes: string | null;
  reason: string;
}

export interface JobSiteCandidate {
  token: string;
  address: string;
}

export interface JobSiteUpdate {
  address_token: string | null;
  radius_meters: number;
  clear_location: boolean;
}
