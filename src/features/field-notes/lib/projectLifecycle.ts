// Old path of project-page/lib/projectLifecycle, kept for hooks/projectCalendarActions until the calendar synchronisation moves.
export * from "../project-page/lib/projectLifecycle";
