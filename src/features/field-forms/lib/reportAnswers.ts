import type { FieldReport, ReportAnswer } from "../api/fieldFormsApi";

export type Answers = Record<string, ReportAnswer>;

/** A report is shown without editing for read-only callers and once submitted. */
export function isReportLocked(report: Pick<FieldReport, "status">, readOnly: boolean): boolean {
  return readOnly || report.status === "submitted";
}

/** True when the draft differs from what the service last confirmed. */
export function hasUnsavedAnswers(draft: Answers, saved: Answers): boolean {
  const keys = Object.keys(draft);
  if (keys.length !== Object.keys(saved).length) return true;
  return keys.some((key) => !Object.is(draft[key], saved[key]) || !Object.hasOwn(saved, key));
}

/** A tick box shows ticked only for an answer of exactly true. */
export function isTicked(answer: unknown): boolean {
  return answer === true;
}

/** Any other control shows its answer as text, empty when there is none. */
export function answerText(answer: unknown): string {
  if (answer === undefined || answer === null) return "";
  return typeof answer === "string" ? answer : String(answer);
}
