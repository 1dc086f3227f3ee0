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

/** Who or what a rate is for: the employee's name or the class code, else what it used to be. */
export function rateSubject(rate: TimekeepingRate, users: WorkspaceUser[], codes: ClassCode[]): string {
  if (isPayRate(rate)) return users.find((user) => user.tenant_user_id === rate.user_id)?.full_name ?? "Former Employee";
  return codes.find((code) => code.id === rate.class_code_id)?.code ?? "Retained Class Code";
}

/** The history, newest saving first, one line per rate. */
export function rateHistory(
  rates: TimekeepingRate[],
  users: WorkspaceUser[],
  codes: ClassCode[],
): Array<{ id: number; line: string }> {
  return [...rates].reverse().map((rate) => ({
    id: rate.id,
    line: `${rateSubject(rate, users, codes)} · $${rate.amount} ${isPayRate(rate) ? "/ Hour" : "/ $100 Payroll"} · From ${rate.effective_on}`,
  }));
}
