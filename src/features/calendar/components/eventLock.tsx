/** The page's event lock toggle, handed down to every event frame. */
import { createContext, useContext } from "react";
import type { CalendarEvent } from "../api/calendarRecords";

export interface EventLockActions {
  toggleEventLock: (event: CalendarEvent) => void;
  pendingEventIds: ReadonlySet<number>;
}

const idle: EventLockActions = { toggleEventLock: () => undefined, pendingEventIds: new Set() };

export const EventLockContext = createContext<EventLockActions>(idle);

export function useEventLock(): EventLockActions {
  return useContext(EventLockContext);
}
