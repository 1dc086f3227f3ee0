// @vitest-environment node
import type { ClassCode, TimeEntry, TimekeepingProject } from "@/records/timekeeping";
import { canPunch, chosenClassCode, punchStatusMessage, type PunchButtonState } from "./punchStatus";

const entry = (fields: Partial<TimeEntry>) => ({ clock_out_at: null, exception: false, punches: [], ...fields }) as TimeEntry;
const punch = (result: string) => ({ kind: "in", result, location_error: null });

describe("punchStatusMessage", () => {
  it.each([
    [entry({ punches: [punch("inside")] }), "Clock in recorded."],
    [entry({ clock_out_at: "2026-12-09T17:00:00Z", punches: [punch("outside"), punch("inside")] }), "Clock out recorded."],
    [
      entry({ punches: [punch("outside")], exception: true }),
      "Clock in recorded. Outside the configured job-site radius. Needs review.",
    ],
    [entry({ punches: [punch("inaccurate")] }), "Clock in recorded. Location accuracy insufficient."],
    [entry({ punches: [punch("unconfigured")] }), "Clock in recorded. Job-site location not configured."],
    [
      entry({ clock_out_at: "x", punches: [punch("inside"), punch("unavailable")], exception: true }),
      "Clock out recorded. Location unavailable; check Location Services and retry on your next punch. Needs review.",
    ],
    [entry({}), "Clock in recorded."],
  ])("%#: %s", (answer, message) => {
    expect(punchStatusMessage(answer)).toBe(message);
  });
});

const PROJECT = { id: 9, business_id: 2, class_code_tracking_enabled: true } as TimekeepingProject;
const code = (id: number, fields: Partial<ClassCode> = {}) => ({
  id,
  business_id: 2,
  code: `C${id}`,
  description: "",
  is_active: true,
  ...fields,
});
const CODES = [code(1), code(2, { is_active: false }), code(3, { business_id: 5 })];

describe("chosenClassCode", () => {
  it.each([
    ["1", PROJECT, 1],
    ["2", PROJECT, undefined],
    ["3", PROJECT, undefined],
    ["", PROJECT, undefined],
    ["1", undefined, undefined],
  ])("id %j", (id, project, expected) => {
    expect(chosenClassCode(CODES, id, project)?.id).toBe(expected);
  });
});

describe("canPunch", () => {
  const ready: PunchButtonState = {
    punching: false,
    shiftPending: false,
    shiftFailed: false,
    clockedIn: false,
    businessesPending: false,
    businessesFailed: false,
    project: PROJECT,
    tracking: true,
    classCode: code(1),
    classCodesFailed: false,
  };
  it.each([
    ["ready to clock in", {}, true],
    ["while a punch runs", { punching: true }, false],
    ["while the open shift loads", { shiftPending: true }, false],
    ["when the open shift failed", { shiftFailed: true }, false],
    ["clocked in without a project", { clockedIn: true, project: undefined, classCode: undefined, businessesFailed: true }, true],
    ["while the businesses load", { businessesPending: true }, false],
    ["when the businesses failed", { businessesFailed: true }, false],
    ["without a project", { project: undefined }, false],
    ["tracking without a class code", { classCode: undefined }, false],
    ["tracking when the class codes failed", { classCodesFailed: true }, false],
    ["without tracking and without a class code", { tracking: false, classCode: undefined, classCodesFailed: true }, true],
  ])("%s: %s", (_name, change, enabled) => {
    expect(canPunch({ ...ready, ...change })).toBe(enabled);
  });
});
