// @vitest-environment node
import { makeProject } from "@/features/field-notes/lib/testRecords";
import type { ProjectDeletionImpact } from "@/records/projects";
import { NO_PROJECT_DIALOGS, projectDialogsReducer, type ProjectDialogEvent, type ProjectDialogs } from "./projectDialogs";
import { NEW_PROJECT_DEFAULTS } from "./projectLifecycle";

const deck = makeProject({ id: 10, name: "Deck" });
const shed = makeProject({ id: 12, name: "Shed" });
const impact = { can_delete: true, blocked_reason: null, project_items: 2 } as ProjectDeletionImpact;
const deleting: ProjectDialogs = { ...NO_PROJECT_DIALOGS, action: { kind: "delete", project: deck }, isLoadingImpact: true };
const draft = { ...NEW_PROJECT_DEFAULTS, name: "Porch" };

it.each<[string, ProjectDialogs, ProjectDialogEvent, Partial<ProjectDialogs>]>([
  ["the new-project form opens blank", NO_PROJECT_DIALOGS, { type: "open-new-project" }, { newProject: NEW_PROJECT_DEFAULTS }],
  [
    "the form keeps what is typed",
    { ...NO_PROJECT_DIALOGS, newProject: NEW_PROJECT_DEFAULTS },
    { type: "change-new-project", draft },
    { newProject: draft },
  ],
  ["a change after the form closed opens nothing", NO_PROJECT_DIALOGS, { type: "change-new-project", draft }, {}],
  ["the form closes", { ...NO_PROJECT_DIALOGS, newProject: draft }, { type: "close-new-project" }, { newProject: null }],
  [
    "an archive is confirmed without reading an impact",
    { ...deleting, impact, impactError: "Offline." },
    { type: "open-action", action: { kind: "archive", project: shed } },
    { action: { kind: "archive", project: shed }, impact: null, isLoadingImpact: false, impactError: null },
  ],
  [
    "a deletion first reads its impact",
    NO_PROJECT_DIALOGS,
    { type: "open-action", action: { kind: "delete", project: deck } },
    { action: { kind: "delete", project: deck }, isLoadingImpact: true },
  ],
  ["the impact read is shown", deleting, { type: "impact-read", projectId: 10, impact }, { impact, isLoadingImpact: false }],
  [
    "a failed impact read says why",
    deleting,
    { type: "impact-failed", projectId: 10, text: "Offline." },
    { impactError: "Offline.", isLoadingImpact: false },
  ],
  ["another project's late impact is left out", deleting, { type: "impact-read", projectId: 12, impact }, {}],
  ["an impact after the dialog closed is left out", NO_PROJECT_DIALOGS, { type: "impact-read", projectId: 10, impact }, {}],
  [
    "closing the dialog forgets its impact",
    { ...deleting, impact, isLoadingImpact: false, newProject: draft },
    { type: "close-action" },
    { action: null, impact: null, isLoadingImpact: false, impactError: null },
  ],
])("%s", (_case, before, event, after) => {
  expect(projectDialogsReducer(before, event)).toEqual({ ...before, ...after });
});
