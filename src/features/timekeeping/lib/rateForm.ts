/**
 * The rates panel's rules: the request body of a new rate, who may be given a
 * pay rate, and how a saved rate reads in the history. Amounts stay the
 * decimal text the owner typed.
 */
import type { RateBody, TimekeepingRate } from "../api/masterTimesheetApi";
import type { ClassCode } from "@/records/timekeeping";
import type { WorkspaceUser } from "@/records/workspaceUsers";

export type RateType = "pay" | "comp";

export const RATE_STEP: Record<RateType, string> = { pay: "0.01", comp: "0.0001" };
export const RATE_MIN = "0";
export const RATE_MAX = "100000";

/** The subject's key first, then the date, then the amount exactly as typed. */
export function rateBody(type: RateType, subjectId: string, effectiveOn: string, amount: string): RateBody {
  return type === "pay"
    ? { user_id: Number(subjectId), effective_on: effectiveOn, amount }
    : { class_code_id: Number(subjectId), effective_on: effectiveOn, amount };
}

/** Users that can be paid: those with a number inside the workspace, which shifts carry. */
export function payableUsers(users: WorkspaceUser[]): Array<WorkspaceUser & { tenant_user_id: number }> {
  return users.filter((user): user is WorkspaceUser & { tenant_user_id: number } => user.tenant_user_id !== null);
}

export const isPayRate = (rate: TimekeepingRate) => rate.user_id !== null;

/** The first name each workspace number belongs to, and the first code of each class code id. */
function subjectNames(users: WorkspaceUser[], codes: ClassCode[]) {
  const people = new Map<number, string>();
  for (const user of users) {
    if (user.tenant_user_id !== null && !people.has(user.tenant_user_id)) people.set(user.tenant_user_id, user.full_name);
  }
  const codeNames = new Map<number, string>();
  for (const code of codes) if (!codeNames.has(code.id)) codeNames.set(code.id, code.code);
  return { people, codeNames };
}

/**
 * The history, newest saving first, one line per rate. A rate names its
 * employee or class code, else what it used to be; the names are looked up
 * once, as the history holds every rate the business ever saved.
 */
export function rateHistory(
  rates: TimekeepingRate[],
  users: WorkspaceUser[],
  codes: ClassCode[],
): Array<{ id: number; line: string }> {
  const { people, codeNames } = subjectNames(users, codes);
  const subject = (rate: TimekeepingRate) =>
    rate.user_id !== null
      ? (people.get(rate.user_id) ?? "Former Employee")
      : ((rate.class_code_id === null ? undefined : codeNames.get(rate.class_code_id)) ?? "Retained Class Code");
  return [...rates].reverse().map((rate) => ({
    id: rate.id,
    line: `${subject(rate)} · $${rate.amount} ${isPayRate(rate) ? "/ Hour" : "/ $100 Payroll"} · From ${rate.effective_on}`,
  }));
}
