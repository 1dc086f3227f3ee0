/**
 * The calendar page's dates and messages: the day selected (its agenda, a new
 * event's date), the date the shown view is built around, the editor's save
 * error and the synchronisation warning above the calendar.
 */
import type { CalendarView } from "@/lib/userPreferencesStorage";
import { calendarViewRange, isDateInRange, stepCalendarCursor } from "./calendarDates";

export interface CalendarPageState {
  selectedDate: string;
  cursorDate: string;
  saveError: string | null;
  warning: string | null;
}

export type CalendarPageAction =
  /**
   * A day comes into view and is selected: the view moves to it always, only
   * when it lies outside the shown range, or not at all; opening an editor
   * clears the save error.
   */
  | {
      type: "show";
      date: string;
      view: CalendarView;
      move: "always" | "whenOutside" | "never";
      clearSaveError?: boolean;
    }
  /** A click on a day: selected, the view stays. */
  | { type: "select"; date: string }
  | { type: "goToday"; today: string }
  | { type: "step"; view: CalendarView; steps: number }
  /** The day view is built around the selected day. */
  | { type: "switchView"; view: CalendarView }
  /** Today moved (midnight, another business zone): dates that were today follow it, a chosen date stays. */
  | { type: "todayMoved"; previous: string; today: string }
  | { type: "saveError"; text: string | null }
  | { type: "warning"; text: string | null };

export function initialCalendarPageState(today: string): CalendarPageState {
  return { selectedDate: today, cursorDate: today, saveError: null, warning: null };
}

export function calendarPageReducer(state: CalendarPageState, action: CalendarPageAction): CalendarPageState {
  switch (action.type) {
    case "show": {
      const outside = !isDateInRange(action.date, calendarViewRange(action.view, state.cursorDate));
      const moves = action.move === "always" || (action.move === "whenOutside" && outside);
      return {
        ...state,
        selectedDate: action.date,
        cursorDate: moves ? action.date : state.cursorDate,
        saveError: action.clearSaveError ? null : state.saveError,
      };
    }
    case "select":
      return { ...state, selectedDate: action.date };
    case "goToday":
      return { ...state, selectedDate: action.today, cursorDate: action.today };
    case "step":
      return { ...state, cursorDate: stepCalendarCursor(state.cursorDate, action.view, action.steps) };
    case "switchView":
      return action.view === "day" ? { ...state, cursorDate: state.selectedDate } : state;
    case "todayMoved": {
      const follow = (date: string) => (date === action.previous ? action.today : date);
      return { ...state, selectedDate: follow(state.selectedDate), cursorDate: follow(state.cursorDate) };
    }
    case "saveError":
      return { ...state, saveError: action.text };
    case "warning":
      return { ...state, warning: action.text };
  }
}
