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
import type { CalendarMultiSelectOption } from "../components/calendarMultiSelectValue";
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

export function useCalendarFilters({ workspaces, setWorkspaces, projects, businesses, range }: CalendarFiltersInput) {
  const projectsQuery = useCalendarProjects();

  useEffect(() => {
    if (!businesses || !Array.isArray(workspaces)) return;
    const pruned = pruneWorkspaces(workspaces, businesses);
    if (pruned !== workspaces) setWorkspaces(pruned);
  }, [businesses, workspaces, setWorkspaces]);

  // Kept as one list while the choice stands, so the filtered range is not worked out again at every drawing (a drag draws often).
  const shownWorkspaces = useMemo(() => effectiveWorkspaces(workspaces, businesses), [workspaces, businesses]);
  const filtered = useMemo(
    () => filterCalendarRange(range, shownWorkspaces, projects, projectsQuery.data ?? [], personalBusinessId(businesses)),
    [range, shownWorkspaces, projects, projectsQuery.data, businesses],
  );
  const projectOptions = projectsQuery.data ? openProjectOptions(projectsQuery.data) : NO_OPTIONS;
  return { shownWorkspaces, filtered, projectOptions };
}
