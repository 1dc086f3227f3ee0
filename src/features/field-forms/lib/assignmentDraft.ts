/**
 * The assignment dialog's choices. Every change makes a new request key, so a
 * retry of the very same assignment sends the key it sent before and the
 * service makes one schedule, while any change asks for a new one.
 */
import type { FormTemplate } from "../api/fieldFormsApi";
import { effectiveDays } from "./formDraft";

export interface AssignmentDraft {
  projectId: string;
  formId: string;
  employeeId: string;
  startsOn: string;
  /** The days chosen here, or null for the form's own. */
  daysOverride: number[] | null;
  requestKey: string;
}

export type AssignmentChange =
  | { kind: "form"; formId: string }
  | { kind: "project"; projectId: string }
  | { kind: "employee"; employeeId: string }
  | { kind: "startsOn"; startsOn: string }
  | { kind: "days"; days: number[] }
  | { kind: "formDays" }
  | { kind: "assigned" };

export function changeAssignment(draft: AssignmentDraft, change: AssignmentChange, newKey: () => string): AssignmentDraft {
  const next = { ...draft, requestKey: newKey() };
  switch (change.kind) {
    case "form":
      return { ...next, formId: change.formId, daysOverride: null };
    case "project":
      return { ...next, projectId: change.projectId, employeeId: "" };
    case "employee":
      return { ...next, employeeId: change.employeeId };
    case "startsOn":
      return { ...next, startsOn: change.startsOn };
    case "days":
      return { ...next, daysOverride: change.days };
    case "formDays":
      return { ...next, daysOverride: null };
    case "assigned":
      return next;
  }
}

export const chosenForm = (draft: AssignmentDraft, templates: readonly FormTemplate[]) =>
  draft.formId === "" ? null : (templates.find((template) => String(template.id) === draft.formId) ?? null);

/** The override, else the chosen form's days, else the business's work days. */
export function assignmentDays(
  draft: AssignmentDraft,
  templates: readonly FormTemplate[],
  companyWorkDays: readonly number[],
): readonly number[] {
  return draft.daysOverride ?? effectiveDays(chosenForm(draft, templates)?.required_days, companyWorkDays);
}

export function canAssign(
  draft: AssignmentDraft,
  templates: readonly FormTemplate[],
  days: readonly number[],
  busy: boolean,
): boolean {
  return (
    !busy &&
    days.length > 0 &&
    draft.projectId !== "" &&
    chosenForm(draft, templates) !== null &&
    draft.employeeId !== "" &&
    draft.startsOn !== ""
  );
}
