import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { titleCase } from "@/components/UnsavedWork";
import { ErrorNotice, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import { getProjectAssignments, type Project } from "@/records/projects";
import { todayInTimeZone } from "@/lib/dates";
import { randomUuid } from "@/lib/randomUuid";
import { createSchedule, fieldFormKeys, type FormTemplate } from "../api/fieldFormsApi";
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
  onBusyChange: (busy: boolean) => void;
  onAssigned: (message: string) => void;
}

function messageOf(error: unknown): string {
  return error instanceof Error && error.message ? error.message : "Unable to assign form.";
}

/** Gives one form to one employee of a project, repeating on chosen weekdays. */
export function AssignFormDialog({
  projectId,
  projects,
  templates,
  companyWorkDays,
  businessTimeZone,
  onBusyChange,
  onAssigned,
}: AssignFormDialogProps) {
  const queryClient = useQueryClient();
  const [draft, setDraft] = useState<AssignmentDraft>(() => ({
    projectId: projectId === null ? "" : String(projectId),
    formId: "",
    employeeId: "",
    startsOn: todayInTimeZone(businessTimeZone),
    daysOverride: null,
    requestKey: randomUuid(),
  }));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const people = useQuery({
    queryKey: ["project-assignments", draft.projectId],
    queryFn: () => getProjectAssignments(Number(draft.projectId)),
    enabled: draft.projectId !== "",
  });
  const assigned = (people.data ?? []).filter((entry) => entry.assigned);
  const days = assignmentDays(draft, templates, companyWorkDays);
  const change = (next: AssignmentChange) => setDraft((current) => changeAssignment(current, next, randomUuid));

  useEffect(() => onBusyChange(busy), [busy, onBusyChange]);

  async function assign() {
    const form = chosenForm(draft, templates);
    if (!form || !canAssign(draft, templates, days, busy)) return;
    setBusy(true);
    setError("");
    try {
      await createSchedule({
        template_id: form.id,
        project_id: Number(draft.projectId),
        assignee_auth_user_id: draft.employeeId,
        starts_on: draft.startsOn,
        required_days: draft.daysOverride,
        request_key: draft.requestKey,
      });
    } catch (failure) {
      // The same key goes with a retry, so the service makes the schedule once.
      setError(messageOf(failure));
      setBusy(false);
      return;
    }
    change({ kind: "assigned" });
    void queryClient.invalidateQueries({ queryKey: fieldFormKeys.reports });
    void queryClient.invalidateQueries({ queryKey: ["field-schedules"] });
    void queryClient.invalidateQueries({ queryKey: ["field-templates"] });
    setBusy(false);
    onAssigned(ASSIGNED_MESSAGE);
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
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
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
