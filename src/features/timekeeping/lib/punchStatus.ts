/** What the time clock tells the user after a punch, and when it lets them punch. */
import type { ClassCode, TimeEntry, TimekeepingProject } from "@/records/timekeeping";

const RESULT_SENTENCES: Record<string, string> = {
  inaccurate: " Location accuracy insufficient.",
  unconfigured: " Job-site location not configured.",
  unavailable: " Location unavailable; check Location Services and retry on your next punch.",
  outside: " Outside the configured job-site radius.",
};

/** "Clock in recorded." or "Clock out recorded.", how the service judged the last punch, and whether it needs review. */
export function punchStatusMessage(entry: TimeEntry): string {
  const direction = entry.clock_out_at ? "Clock out" : "Clock in";
  const last = entry.punches?.at(-1);
  const judged = last ? (RESULT_SENTENCES[last.result] ?? "") : "";
  return `${direction} recorded.${judged}${entry.exception === true ? " Needs review." : ""}`;
}

/** The class code chosen by id text, counted only when active and of the project's business. */
export function chosenClassCode(
  codes: ClassCode[] | undefined,
  chosenId: string,
  project: TimekeepingProject | undefined,
): ClassCode | undefined {
  if (!project || chosenId === "") return undefined;
  return codes?.find((code) => code.id === Number(chosenId) && code.is_active && code.business_id === project.business_id);
}

export interface PunchButtonState {
  punching: boolean;
  shiftPending: boolean;
  shiftFailed: boolean;
  clockedIn: boolean;
  businessesPending: boolean;
  businessesFailed: boolean;
  project: TimekeepingProject | undefined;
  tracking: boolean;
  classCode: ClassCode | undefined;
  classCodesFailed: boolean;
}

/** Whether the punch button may be pressed. */
export function canPunch(state: PunchButtonState): boolean {
  if (state.punching || state.shiftPending || state.shiftFailed) return false;
  if (state.clockedIn) return true;
  if (state.businessesPending || state.businessesFailed || !state.project) return false;
  return !state.tracking || (state.classCode !== undefined && !state.classCodesFailed);
}
