/** The page's event lock change, shared by every event lock button. */
import { createContext, useContext } from "react";
import type { CalendarEvent } from "@/records/calendar";

export interface EventLockActions {
  toggle: (event: CalendarEvent) => void;
  /** A lock change runs: every lock button waits. */
  busy: boolean;
}

const idle: EventLockActions = { toggle: () => undefined, busy: false };

export const EventLockContext = createContext<EventLockActions>(idle);

export function useEventLock(): EventLockActions {
  return useContext(EventLockContext);
}
