// @vitest-environment node
import type { FieldReport, FormSchedule } from "../api/fieldFormsApi";
import type { Project } from "@/records/projects";
import type { BusinessList } from "@/records/businesses";
import { buildAssignedRows, reportsOfAssignment } from "./assignedRows";
import { formsRedirect, positiveId, resolveFormsScope } from "./formsScope";
import { answerText, hasUnsavedAnswers, isReportLocked, isTicked } from "./reportAnswers";
import { photoFileName } from "./photoFiles";
import { formatInstant } from "./instants";

const report = (fields: Partial<FieldReport>): FieldReport => ({
  id: 1,
  project_id: 10,
  template_id: 5,
  assignee_id: "usr_a",
  status: "pending",
  version: 1,
  answers: {},
  definition: { title: "End-of-day report", fields: [], assignee_name: "Ann Crew", project_name: "Deck" },
  due_date: "2026-03-09",
  submitted_at: null,
  submitter_name: null,
  ...fields,
});
const schedule = (fields: Partial<FormSchedule>): FormSchedule => ({
  project_id: 10,
  template_id: 5,
  assignee_id: "usr_a",
  title: "End-of-day report",
  assignee_name: "Ann",
  ...fields,
});

describe("Assigned rows", () => {
  const names = { assignmentProjects: [{ id: 10, name: "Deck" }], projectId: 12, projectName: "Shed" };

  it("makes one row per assignment: schedules first, reports replacing their row in place", () => {
    const rows = buildAssignedRows(
      [
        schedule({}),
        schedule({ template_id: 6, title: "Safety walk", project_id: 11 }),
        schedule({ template_id: 7, project_id: 12, title: "Walk" }),
      ],
      [
        report({ id: 1, due_date: "2026-03-09", definition: { title: "End-of-day report (v2)", fields: [] } }),
        report({ id: 2, due_date: "2026-03-10" }),
        report({ id: 3, template_id: null, definition: { title: "Storm check", fields: [], project_name: "Deck (old name)" } }),
      ],
      names,
    );
    expect(rows.map((row) => [row.key, row.title, row.assignee, row.projectName])).toEqual([
      ["10:5:usr_a", "End-of-day report", "Ann Crew", "Deck"],
      ["11:6:usr_a", "Safety walk", "Ann", "Project #11"],
      ["12:7:usr_a", "Walk", "Ann", "Shed"],
      ["10:Storm check:usr_a", "Storm check", "Employee", "Deck (old name)"],
    ]);
  });

  it("opens the first pending report of the same project, form and assignee", () => {
    const reports = [
      report({ id: 1, assignee_id: "usr_b" }),
      report({ id: 2 }),
      report({ id: 3 }),
      report({ id: 4, template_id: null }),
    ];
    const [row] = buildAssignedRows([schedule({})], [], names);
    expect(reportsOfAssignment(reports, row).map((entry) => entry.id)).toEqual([2, 3]);
    expect(reportsOfAssignment([], row)).toEqual([]);
  });
});

describe("forms page address", () => {
  it.each([
    ["tab=photos&projectId=12", "/app/projects?projectId=12&photos=1"],
    ["tab=photos&projectId=0", "/app/projects"],
    ["tab=photos&projectId=12%26reports%3D1", "/app/projects"],
    ["tab=photos&projectId=12abc", "/app/projects"],
    ["tab=chat&projectId=007", "/app/chat?legacyProjectId=7"],
    ["tab=chat&projectId=-3", "/app/chat"],
    ["tab=chat&projectId=1e3", "/app/chat"],
    ["tab=reports&projectId=12", null],
    ["", null],
  ])("%s → %s", (query, target) => {
    expect(formsRedirect(new URLSearchParams(query))).toBe(target);
  });

  it("reads only whole numbers above 0 as ids", () => {
    expect([
      positiveId("12"),
      positiveId(" 4 "),
      positiveId("0"),
      positiveId("1.5"),
      positiveId(null),
      positiveId("99999999999999999999"),
    ]).toEqual([12, 4, null, null, null, null]);
  });
});

describe("forms page scope", () => {
  const project = (fields: Partial<Project>) => ({ archived_at: null, status: "in_progress", ...fields }) as Project;
  const PROJECTS = [
    project({ id: 10, business_id: 2, name: "Deck" }),
    project({ id: 11, business_id: 2, name: "Barn", status: "completed" }),
    project({ id: 12, business_id: 3, name: "Shed" }),
    project({ id: 13, business_id: 3, name: "Old", archived_at: "2026-01-01T00:00:00Z" }),
  ];
  const LIST = {
    businesses: [
      { id: 2, name: "Summit", timezone: "America/Denver", work_days: [1, 2, 3] },
      { id: 3, name: "Canyon", timezone: "", work_days: null },
      { id: 4, name: "Empty" },
    ],
    active_business_id: 3,
  } as unknown as BusinessList;
  const scopeOf = (
    query: string,
    employee = false,
    assignments = [
      { business_id: 2, project_id: 10 },
      { business_id: 2, project_id: 11 },
    ],
  ) =>
    resolveFormsScope({
      employee,
      canManage: !employee,
      businessList: LIST,
      projects: PROJECTS,
      assignments,
      params: new URLSearchParams(query),
    });

  it.each([
    ["an administrator with nothing asked: the active business", "", false, 3, null],
    ["the business named", "businessId=2", false, 2, null],
    ["the business of the project named", "projectId=10", false, 2, 10],
    ["a project of another business than the one named stays unchosen", "businessId=3&projectId=10", false, 3, null],
    ["an employee: only businesses with an assignment", "businessId=3", true, 2, null],
    ["an employee cannot choose an unassigned project", "projectId=12", true, 2, null],
  ])("%s", (_case, query, employee, businessId, projectId) => {
    const scope = scopeOf(query, employee);
    expect(scope.business?.id).toBe(businessId);
    expect(scope.project?.id ?? null).toBe(projectId);
  });

  it("marks completed and archived projects read-only and keeps them out of assignment projects", () => {
    const all = scopeOf("businessId=2");
    expect(all.readOnly).toBe(false);
    expect(all.readOnlyProjectIds).toEqual([11, 13]);
    expect(all.assignmentProjects.map((entry) => entry.id)).toEqual([10]);
    expect(scopeOf("projectId=11").readOnly).toBe(true);
    expect(all.companyWorkDays).toEqual([1, 2, 3]);
    const canyon = scopeOf("businessId=3");
    expect([canyon.businessTimeZone, canyon.companyWorkDays]).toEqual(["America/Denver", [1, 2, 3, 4, 5]]);
  });
});

describe("report answers", () => {
  it.each([
    ["same answers", { a: "x", b: true }, { a: "x", b: true }, false],
    ["a changed text", { a: "y" }, { a: "x" }, true],
    ["a cleared text against an absent answer", { a: "" }, {}, true],
    ["the same count with another key", { b: "x" }, { a: "x" }, true],
    ["a ticked box stored as a text", { a: true }, { a: "true" }, true],
  ])("%s", (_case, draft, saved, unsaved) => {
    expect(hasUnsavedAnswers(draft, saved)).toBe(unsaved);
  });

  it("ticks only for true and shows other answers as text", () => {
    expect([true, "true", 1, "yes", undefined].map(isTicked)).toEqual([true, false, false, false, false]);
    expect([undefined, null, "a\nb", 3, false].map(answerText)).toEqual(["", "", "a\nb", "3", "false"]);
  });

  it("locks submitted reports and read-only callers", () => {
    expect([
      isReportLocked({ status: "pending" }, false),
      isReportLocked({ status: "pending" }, true),
      isReportLocked({ status: "submitted" }, false),
    ]).toEqual([false, true, true]);
  });
});

describe("photo file names and instants", () => {
  it.each([
    [{ id: 7, project_id: 12, media_type: "image/jpeg" }, "project-12-photo-7.jpg"],
    [{ id: 8, project_id: 12, media_type: "image/png" }, "project-12-photo-8.png"],
    [{ id: 9, project_id: 3, media_type: "image/webp" }, "project-3-photo-9.jpg"],
  ])("%j saves as %s", (photo, name) => {
    expect(photoFileName(photo)).toBe(name);
  });

  it("shows a dash for an unreadable instant and falls back for an unknown zone", () => {
    expect(formatInstant("not a date", "America/Denver")).toBe("—");
    expect(formatInstant(null)).toBe("—");
    expect(formatInstant("2026-03-09T23:30:00Z", "Mars/Olympus")).toBe(formatInstant("2026-03-09T23:30:00Z", "America/Denver"));
  });
});
