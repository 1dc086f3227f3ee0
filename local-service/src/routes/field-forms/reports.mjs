// Field reports: the pending ones a schedule has made and the submitted ones.
// Lists page exactly (pending up to 1000 with `limit`, submitted 100); a save
// carries the version the editor saw; a submission needs every field answered
// and at least one photo.
import { HttpError } from "../../http.mjs";
import { recordHistory } from "../../history.mjs";
import { fieldError, t, validationFailure, missingField, valueError } from "../../validation.mjs";
import { businessOf, findReport, isReadOnlyProject, visibleReports } from "./fieldFormRecords.mjs";
import { requireVisibleProject } from "../../shared/projectAccess.mjs";
import { bringSchedulesUpToDate, REPORT_PHOTOS } from "../../store/seed/formSchedules.mjs";
import { FORMS_AREA, publicReport } from "../../shared/fieldReports.mjs";

const SUBMITTED_PAGE = 100;
const PENDING_PAGE_LIMIT = 1000;
const ANSWER_MAX = 10_000;

const LIST_QUERY = {
  business_id: t.integer({ min: 1 }),
  project_id: t.integer({ min: 1 }),
  status: t.enum(["pending", "submitted"]),
  limit: t.integer({ min: 1, max: PENDING_PAGE_LIMIT }),
  offset: t.integer({ min: 0, default: 0 }),
};

const SAVE = {
  version: t.any({ required: true }),
  answers: t.dict({ required: true }),
  submit: t.boolean({ default: false }),
};

// Oldest due first for work still to do; newest submission first for the record.
function byDueDate(left, right) {
  return left.due_date < right.due_date ? -1 : left.due_date > right.due_date ? 1 : left.id - right.id;
}
function bySubmission(left, right) {
  const a = left.submitted_at ?? "";
  const b = right.submitted_at ?? "";
  return a < b ? 1 : a > b ? -1 : right.id - left.id;
}

/** Answers of the report's own fields: a boolean for a tick box, text for the rest. */
function checkedAnswers(report, answers) {
  const fields = new Map(report.definition.fields.map((field) => [field.id, field]));
  const errors = [];
  for (const [id, value] of Object.entries(answers)) {
    const field = fields.get(id);
    const loc = ["body", "answers", id];
    if (!field) errors.push(valueError(loc, "This question is not on the form."));
    else if (field.type === "checkbox" ? typeof value !== "boolean" : typeof value !== "string") {
      errors.push(
        fieldError(
          loc,
          field.type === "checkbox" ? "bool_type" : "string_type",
          field.type === "checkbox" ? "Input should be a valid boolean" : "Input should be a valid string",
        ),
      );
    } else if (typeof value === "string" && value.length > ANSWER_MAX) {
      errors.push(
        fieldError(loc, "string_too_long", `String should have at most ${ANSWER_MAX} characters`, { max_length: ANSWER_MAX }),
      );
    }
  }
  if (errors.length) throw validationFailure(errors);
  return structuredClone(answers);
}

function submissionProblems(store, report, answers) {
  const errors = report.definition.fields
    .filter((field) => field.required !== false)
    .filter((field) =>
      field.type === "checkbox" ? typeof answers[field.id] !== "boolean" : String(answers[field.id] ?? "").trim() === "",
    )
    .map((field) => missingField(["body", "answers", field.label]));
  if (!store.table(REPORT_PHOTOS).where((photo) => photo.report_id === report.id).length) {
    errors.push(valueError(["body", "photos"], "Add at least one photo before submitting."));
  }
  return errors;
}

export const routes = [
  {
    method: "GET",
    path: "/field-forms/reports",
    ...FORMS_AREA,
    query: LIST_QUERY,
    handler(context) {
      const { store, customer, queryInput } = context;
      const { business_id: businessId, project_id: projectId, status, offset } = queryInput;
      if (businessId === undefined && projectId === undefined) {
        throw validationFailure([missingField(["query", "business_id"])]);
      }
      if (businessId !== undefined) businessOf(context, businessId);
      if (projectId !== undefined) requireVisibleProject(context, projectId);
      bringSchedulesUpToDate(store, customer);
      const limit = status === "submitted" ? SUBMITTED_PAGE : (queryInput.limit ?? SUBMITTED_PAGE);
      return visibleReports(context)
        .filter((report) => businessId === undefined || report.business_id === businessId)
        .filter((report) => projectId === undefined || report.project_id === projectId)
        .filter((report) => status === undefined || report.status === status)
        .sort(status === "submitted" ? bySubmission : byDueDate)
        .slice(offset, offset + limit)
        .map(publicReport);
    },
  },
  {
    method: "PUT",
    path: "/field-forms/reports/:reportId",
    ...FORMS_AREA,
    body: SAVE,
    handler(context) {
      const { store, user, input } = context;
      const report = findReport(context, context.params.reportId);
      if (report.status === "submitted")
        throw new HttpError(409, "This report was already submitted and can no longer be changed.");
      if (isReadOnlyProject(requireVisibleProject(context, report.project_id))) {
        throw new HttpError(403, "Reports of a completed or archived project are read-only.");
      }
      if (String(input.version) !== String(report.version)) {
        throw new HttpError(409, "This report was saved elsewhere since you opened it. Reload it to see the newest entries.");
      }
      const answers = checkedAnswers(report, input.answers);
      if (input.submit) {
        const problems = submissionProblems(store, report, answers);
        if (problems.length) throw validationFailure(problems);
      }
      Object.assign(report, { answers, version: report.version + 1, updated_at: store.now().toISOString() });
      if (input.submit) {
        Object.assign(report, {
          status: "submitted",
          submitted_at: store.now().toISOString(),
          submitter_name: user.full_name || user.email,
        });
        const project = requireVisibleProject(context, report.project_id);
        recordHistory(context, {
          eventType: "update",
          objectType: "project",
          record: project,
          summary: `Field report submitted: ${report.definition.title} for ${report.due_date}`,
          metadata: { report_id: report.id },
        });
      }
      return publicReport(report);
    },
  },
];
