// @vitest-environment node
import type { FormTemplate } from "../api/fieldFormsApi";
import { assignmentDays, canAssign, changeAssignment, type AssignmentChange, type AssignmentDraft } from "./assignmentDraft";

const form = (id: number, required_days: number[] | null): FormTemplate => ({
  id,
  title: `Form ${id}`,
  fields: [],
  require_photos: true,
  required_days,
  version: 1,
});
const TEMPLATES = [form(4, [2, 4]), form(5, null)];
const COMPANY = [1, 2, 3, 4, 5, 6];
const START: AssignmentDraft = {
  projectId: "10",
  formId: "4",
  employeeId: "usr_c",
  startsOn: "2026-03-11",
  daysOverride: [0],
  requestKey: "key-0",
};

function keys() {
  let count = 0;
  return () => `key-${++count}`;
}

describe("the assignment's days", () => {
  it.each([
    ["the override", START, [0]],
    ["the form's own days", { ...START, daysOverride: null }, [2, 4]],
    ["the company's days for a form without its own", { ...START, formId: "5", daysOverride: null }, COMPANY],
    ["the company's days while no form is chosen", { ...START, formId: "", daysOverride: null }, COMPANY],
    ["an emptied override", { ...START, daysOverride: [] }, []],
  ])("follow %s", (_case, draft, days) => {
    expect(assignmentDays(draft, TEMPLATES, COMPANY)).toEqual(days);
  });
});

describe("changing the assignment", () => {
  it.each<[string, AssignmentChange, Partial<AssignmentDraft>]>([
    ["another form drops the days override", { kind: "form", formId: "5" }, { formId: "5", daysOverride: null }],
    ["another project clears the employee", { kind: "project", projectId: "11" }, { projectId: "11", employeeId: "" }],
    ["an employee", { kind: "employee", employeeId: "usr_d" }, { employeeId: "usr_d" }],
    ["a start date", { kind: "startsOn", startsOn: "2026-03-12" }, { startsOn: "2026-03-12" }],
    ["days", { kind: "days", days: [1, 3] }, { daysOverride: [1, 3] }],
    ["the form's days again", { kind: "formDays" }, { daysOverride: null }],
    ["a success", { kind: "assigned" }, {}],
  ])("%s and makes a new request key", (_case, change, result) => {
    expect(changeAssignment(START, change, keys())).toEqual({ ...START, ...result, requestKey: "key-1" });
  });

  it("keeps the key while nothing changes, so a retry sends the same one", () => {
    const next = keys();
    const draft = changeAssignment(START, { kind: "employee", employeeId: "usr_d" }, next);
    expect(draft.requestKey).toBe("key-1");
    expect(changeAssignment(draft, { kind: "assigned" }, next).requestKey).toBe("key-2");
  });
});

describe("when the assignment can be sent", () => {
  it.each([
    ["everything chosen", START, [0], false, true],
    ["busy", START, [0], true, false],
    ["no days", START, [], false, false],
    ["no project", { ...START, projectId: "" }, [0], false, false],
    ["a form that is not in the list", { ...START, formId: "9" }, [0], false, false],
    ["no employee", { ...START, employeeId: "" }, [0], false, false],
    ["no start date", { ...START, startsOn: "" }, [0], false, false],
  ])("%s: %s", (_case, draft, days, busy, allowed) => {
    expect(canAssign(draft, TEMPLATES, days, busy)).toBe(allowed);
  });
});
