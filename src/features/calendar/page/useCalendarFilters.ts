/**
 * What the page shows of a range: the workspace and project filters applied,
 * the project choices, and workspaces that are no longer the user's dropped
 * from the stored choice.
 */
import { useEffect, useMemo } from "react";
import type { BusinessList } from "@/records/businesses";
import type { CalendarRange } from "@/records/calendar";
import type { Project } from "@/records/projects";
import { weakMemo } from "@/lib/weakMemo";
import { useCalendarProjects } from "../api/calendarProjects";
import type { CalendarMultiSelectOption } from "../filters/calendarMultiSelectValue";
import {
  effectiveWorkspaces,
  filterCalendarRange,
  personalBusinessId,
  pruneWorkspaces,
  type WorkspaceChoice,
} from "../lib/calendarFilters";

export interface CalendarFiltersInput {
  workspaces: WorkspaceChoice;
  setWorkspaces: (choice: WorkspaceChoice) => void;
  projects: string[] | null;
  businesses: BusinessList | undefined;
  range: CalendarRange | undefined;
}

// Kept per answer: the page is shown again often, and a large business has thousands of projects.
const openProjectOptions = weakMemo((projects: readonly Project[]): readonly CalendarMultiSelectOption[] =>
  projects
    .filter((project) => project.status !== "completed")
    .map((project) => ({ value: String(project.id), label: project.name })),
);
const NO_OPTIONS: readonly CalendarMultiSelectOption[] = [];
const NO_PROJECTS: readonly Project[] = [];

/** A filter's choice as one text, so that the same choice read again from storage finds what it kept. */
const choiceKey = (choice: string[] | null) => (choice === null ? null : JSON.stringify(choice));
const choiceOf = (key: string | null) => (key === null ? null : (JSON.parse(key) as string[]));

// Kept per answer and choice: a later visit with the same answers and filters does not go over the range again.
const keptFilteredRange = weakMemo(
  (
    range: CalendarRange,
    projectList: readonly Project[],
    workspaces: string | null,
    projects: string | null,
    personalId: number | null,
  ) => filterCalendarRange(range, choiceOf(workspaces), choiceOf(projects), projectList, personalId) ?? range,
);

export function useCalendarFilters({ workspaces, setWorkspaces, projects, businesses, range }: CalendarFiltersInput) {
  const projectsQuery = useCalendarProjects();

  useEffect(() => {
    if (!businesses || !Array.isArray(workspaces)) return;
    const pruned = pruneWorkspaces(workspaces, businesses);
    if (pruned !== workspaces) setWorkspaces(pruned);
  }, [businesses, workspaces, setWorkspaces]);

  const shownWorkspaces = useMemo(() => effectiveWorkspaces(workspaces, businesses), [workspaces, businesses]);
  const filtered = range
    ? keptFilteredRange(
        range,
        projectsQuery.data ?? NO_PROJECTS,
        choiceKey(shownWorkspaces),
        choiceKey(projects),
        personalBusinessId(businesses),
      )
    : undefined;
  const projectOptions = projectsQuery.data ? openProjectOptions(projectsQuery.data) : NO_OPTIONS;
  return { shownWorkspaces, filtered, projectOptions };
}
