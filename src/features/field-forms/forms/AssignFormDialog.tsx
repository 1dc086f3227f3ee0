import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { titleCase } from "@/components/UnsavedWork";
import { ErrorNotice, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import { getProjectAssignments, type Project } from "@/records/projects";
import { todayInTimeZone } from "@/lib/dates";
import { randomUuid } from "@/lib/randomUuid";
import type { ResourceWrite } from "@/records/resourceWrite";
import type { FormTemplate, NewSchedule } from "../api/fieldFormsApi";
import {
  assignmentDays,
  canAssign,
  changeAssignment,
  chosenForm,
  type AssignmentChange,
  type AssignmentDraft,
} from "../lib/assignmentDraft";
import { ProjectChoice } from "./ProjectChoice";
import { RequiredDays } from "./RequiredDays";

export const ASSIGNED_MESSAGE = "Form assigned. Reports will repeat on the selected days.";
const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

export interface AssignFormDialogProps {
  projectId: number | null;
  projects: readonly Project[];
  templates: readonly FormTemplate[];
  companyWorkDays: readonly number[];
  businessTimeZone: string;
  /** The assignment of the dialogs, which stay open while it runs and close once it went through. */
  assignForm: ResourceWrite<NewSchedule, void>;
}

/** Gives one form to one employee of a project, repeating on chosen weekdays. */
export function AssignFormDialog({
  projectId,
  projects,
  templates,
  companyWorkDays,
  businessTimeZone,
  assignForm,
}: AssignFormDialogProps) {
  const [draft, setDraft] = useState<AssignmentDraft>(() => ({
    projectId: projectId === null ? "" : String(projectId),
    formId: "",
    employeeId: "",
    startsOn: todayInTimeZone(businessTimeZone),
    daysOverride: null,
    requestKey: randomUuid(),
  }));
  const busy = assignForm.isPending;
  const people = useQuery({
    queryKey: ["project-assignments", draft.projectId],
    queryFn: () => getProjectAssignments(Number(draft.projectId)),
    enabled: draft.projectId !== "",
  });
  const assigned = (people.data ?? []).filter((entry) => entry.assigned);
  const days = assignmentDays(draft, templates, companyWorkDays);
  const change = (next: AssignmentChange) => setDraft((current) => changeAssignment(current, next, randomUuid));

  async function assign() {
    const form = chosenForm(draft, templates);
    if (!form || !canAssign(draft, templates, days, busy)) return;
    const outcome = await assignForm.run({
      template_id: form.id,
      project_id: Number(draft.projectId),
      assignee_auth_user_id: draft.employeeId,
      starts_on: draft.startsOn,
      required_days: draft.daysOverride,
      request_key: draft.requestKey,
    });
    // A refused assignment keeps its key, so that a retry is recognised; an assigned one asks for a new key.
    if (outcome.ok) change({ kind: "assigned" });
  }

  const peopleReady = draft.projectId !== "" && people.isSuccess;
  return (
    <div className="space-y-5">
      <fieldset aria-label="Form Assignment" disabled={busy} className="grid gap-4 sm:grid-cols-2">
        <Choice
          caption="Form"
          name="Assignment Form"
          value={draft.formId}
          placeholder="Choose Form"
          options={templates.map((template) => [String(template.id), titleCase(template.title)])}
          onChange={(formId) => change({ kind: "form", formId })}
        />
        <ProjectChoice
          label="Assignment Project"
          emptyLabel="Choose Project"
          value={draft.projectId}
          projects={projects}
          onChange={(projectId) => change({ kind: "project", projectId })}
        />
        <Choice
          caption="Employee"
          name="Assignment Employee"
          value={draft.employeeId}
          placeholder={draft.projectId === "" ? "Choose A Project First" : "Choose Employee"}
          options={peopleReady ? assigned.map((entry) => [entry.auth_user_id, entry.name]) : []}
          disabled={!peopleReady}
          onChange={(employeeId) => change({ kind: "employee", employeeId })}
        />
        <label className="space-y-1 text-sm font-medium text-ink">
          <span className="block">Start Date</span>
          <input
            type="date"
            className={formInputClass}
            value={draft.startsOn}
            onChange={(event) => change({ kind: "startsOn", startsOn: event.target.value })}
          />
        </label>
      </fieldset>
      <RequiredDays days={days} disabled={busy} onChange={(next) => change({ kind: "days", days: next })}>
        <p className="text-sm text-graphite">Repeats on the selected days.</p>
        {draft.daysOverride !== null ? (
          <button
            type="button"
            className={"rounded-lg border border-ink/15 px-3 py-1 text-sm font-semibold text-ink hover:bg-ink/5" + DISABLED}
            onClick={() => change({ kind: "formDays" })}
          >
            Use Form Default Days
          </button>
        ) : null}
      </RequiredDays>
      {draft.projectId !== "" && people.isError ? <ErrorNotice>Unable to load employees.</ErrorNotice> : null}
      {peopleReady && assigned.length === 0 ? (
        <p className="text-sm text-graphite">Give the employee access to this project under Employees first.</p>
      ) : null}
      <div className="flex justify-end">
        <button
          type="button"
          className={primaryButtonClass + DISABLED}
          disabled={!canAssign(draft, templates, days, busy)}
          onClick={() => void assign()}
        >
          {busy ? "Assigning…" : "Assign Form"}
        </button>
      </div>
      {assignForm.error ? <ErrorNotice>{assignForm.error}</ErrorNotice> : null}
    </div>
  );
}

interface ChoiceProps {
  caption: string;
  /** The accessible name, which differs from the caption. */
  name: string;
  value: string;
  placeholder: string;
  options: ReadonlyArray<readonly [value: string, label: string]>;
  disabled?: boolean;
  onChange: (value: string) => void;
}

function Choice({ caption, name, value, placeholder, options, disabled = false, onChange }: ChoiceProps) {
  return (
    <label className="space-y-1 text-sm font-medium text-ink">
      <span className="block">{caption}</span>
      <select
        aria-label={name}
        className={formSelectClass}
        value={value}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      >
        <option value="">{placeholder}</option>
        {options.map(([optionValue, label]) => (
          <option key={optionValue} value={optionValue}>
            {label}
          </option>
        ))}
      </select>
    </label>
  );
}
