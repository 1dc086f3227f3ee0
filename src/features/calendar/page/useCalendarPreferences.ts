/** The calendar choices kept per account on this device: the view, the workspaces and the projects, written back on each change. */
import { useEffect, useState } from "react";
import { readCalendarPreferences, writeCalendarPreferences, type CalendarView } from "@/lib/userPreferencesStorage";
import type { WorkspaceChoice } from "../lib/calendarFilters";

export function useCalendarPreferences(account: string) {
  const [stored] = useState(() => readCalendarPreferences(account));
  const [view, setView] = useState<CalendarView>(stored.view);
  const [workspaces, setWorkspaces] = useState<WorkspaceChoice>(stored.workspaces);
  const [projects, setProjects] = useState<string[] | null>(stored.projects);

  useEffect(() => {
    writeCalendarPreferences(account, {
      view,
      ...(workspaces === undefined ? {} : { workspaces }),
      projects,
    } as Parameters<typeof writeCalendarPreferences>[1]);
  }, [account, view, workspaces, projects]);

  return { view, setView, workspaces, setWorkspaces, projects, setProjects };
}
