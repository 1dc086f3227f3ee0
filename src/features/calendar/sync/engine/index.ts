/**
 * The calendar synchronisation run shared by the projects and leads pages:
 * they say which events they want and where each link lives; the run writes,
 * replaces, cleans up and records failures the same way for both.
 */
export { runCalendarSync, type SyncStorage } from "./syncRun";
export { writeWantedEvents, type PassResult } from "./syncPass";
export { LINKED_EVENT_NOT_FOUND, externalEventOperations, type SyncOperations } from "./writeWantedEvent";
export * from "./syncPlan";
export type { SyncRunSummary, SyncStateEntry, SyncStateMap } from "../calendarSyncBatch";
