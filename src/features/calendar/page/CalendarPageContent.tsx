/**
 * The calendar page of one account: the dates and the view shown, the range
 * read, the side column (event editor or daily agenda) and its opening, and
 * what a drop or a save selects. The stored choices and filters, dragging, the
 * reminder link, the editor's wiring and the title row live beside it.
 */
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { Plus } from "lucide-react";
import { useBusinesses } from "@/records/businesses";
import { ChatNotificationToggle } from "@/features/field-forms/ChatNotifications";
import { PageFrame } from "@/components/PageFrame";
import { primaryButtonClass } from "@/components/form";
import type { CalendarView } from "@/lib/userPreferencesStorage";
import {
  type CalendarEvent,
  calendarEventKey,
  type CalendarProjectTask,
  type CalendarReminderTarget,
  useCalendarEvent,
  useCalendarRange,
} from "@/records/calendar";
import { CalendarDayView } from "../views/components/CalendarDayView";
import { CalendarGrid } from "../views/components/CalendarGrid";
import { CalendarMultiSelect } from "../filters/CalendarMultiSelect";
import { CalendarWorkspaceFilter } from "../filters/CalendarWorkspaceFilter";
import { DailyAgenda } from "../views/components/DailyAgenda";
import type { CalendarViewProps } from "../views/components/calendarViewProps";
import { EventLockContext } from "../views/components/eventLock";
import { RecurringMoveConfirmation, TaskShiftConfirmation } from "../drag/DragConfirmations";
import { DropTargetContext } from "../drag/dropTargetStore";
import { calendarViewRange, datesBetween } from "../lib/calendarDates";
import { listedBusinesses, resolveDefaultBusinessId } from "../lib/calendarFilters";
import { calendarPageReducer, initialCalendarPageState } from "../lib/calendarPageState";
import { buildDailyAgenda, type AgendaEntry } from "../lib/dailyAgenda";
import type { CalendarPanelState } from "../lib/panelState";
import { readOAuthReturnDraft } from "../connection/oauthReturnDraft";
import { providerReturnParams } from "../connection/providerReturn";
import { useCalendarSyncState } from "../connection/useCalendarSyncState";
import { useEventActions } from "../saving/useEventActions";
import { readOAuthStateProvider } from "@/lib/mobile/oauthState";
import { weakMemo } from "@/lib/weakMemo";
import { CalendarEditorSlot } from "./CalendarEditorSlot";
import { CalendarToolbar } from "./CalendarToolbar";
import { useCalendarDragging } from "./useCalendarDragging";
import { useCalendarFilters } from "./useCalendarFilters";
import { useCalendarPanel } from "./useCalendarPanel";
import { useCalendarPreferences } from "./useCalendarPreferences";
import { useCalendarToday } from "./useCalendarToday";
import { useReminderLink } from "./useReminderLink";

export type { CalendarPanelState };

// A day's agenda, kept per filtered range: a later visit with the same answer does not go over the range again.
const keptDailyAgenda = weakMemo(buildDailyAgenda);
const NO_AGENDA: AgendaEntry[] = [];

export function CalendarPageContent({ account }: { account: string }) {
  const navigate = useNavigate();
  const location = useLocation();
  const { view, setView, workspaces, setWorkspaces, projects, setProjects } = useCalendarPreferences(account);
  // An editor left for a provider's sign-in comes back with its draft (the address's state names the provider).
  const [restored] = useState(() =>
    readOAuthReturnDraft(readOAuthStateProvider(providerReturnParams(location.search, location.hash).get("state"))),
  );
  const calendarSection = useRef<HTMLElement>(null);
  const panelColumn = useRef<HTMLElement>(null);
  const {
    panel,
    show,
    showNextFrame,
    cancelOpening,
    dismiss,
    close: closePanel,
  } = useCalendarPanel(restored, panelColumn, calendarSection);

  const businessesQuery = useBusinesses();
  const businesses = businessesQuery.data;
  const listed = useMemo(() => listedBusinesses(businesses), [businesses]);
  const defaultBusinessId = resolveDefaultBusinessId(businesses);
  const today = useCalendarToday(listed.find((business) => business.id === defaultBusinessId)?.timezone);
  const [state, dispatch] = useReducer(calendarPageReducer, today, initialCalendarPageState);
  const { selectedDate, cursorDate, saveError, warning } = state;
  const setSaveError = useCallback((text: string | null) => dispatch({ type: "saveError", text }), []);
  const setWarning = useCallback((text: string | null) => dispatch({ type: "warning", text }), []);

  // Today moves with the business zone; a date the user chose stays where it is.
  const previousToday = useRef(today);
  useEffect(() => {
    const previous = previousToday.current;
    if (previous === today) return;
    previousToday.current = today;
    dispatch({ type: "todayMoved", previous, today });
  }, [today]);

  const shownRange = calendarViewRange(view, cursorDate);
  const rangeQuery = useCalendarRange(shownRange.start, shownRange.end, { enabled: businessesQuery.isSuccess });
  const { shownWorkspaces, filtered, projectOptions } = useCalendarFilters({
    workspaces,
    setWorkspaces,
    projects,
    businesses,
    range: rangeQuery.data,
  });
  const agenda = filtered ? keptDailyAgenda(filtered, selectedDate) : NO_AGENDA;

  const { unavailable: reminderUnavailable } = useReminderLink((target: CalendarReminderTarget) => {
    dispatch({ type: "show", date: target.date, view, move: "always" });
    if (target.event_id !== null && target.event_id !== undefined) {
      cancelOpening();
      show({ mode: "edit", eventId: target.event_id });
    } else {
      setView("day");
    }
  });

  const editEventId = panel?.mode === "edit" ? panel.eventId : 0;
  const eventRead = useCalendarEvent(editEventId, { enabled: panel?.mode === "edit" });

  const panelEvent = panel?.mode === "edit" ? (eventRead.data ?? panel.event) : panel?.source;
  const openPanelRef = useRef<CalendarPanelState | null>(null);
  openPanelRef.current = panel?.mode === "edit" ? (panelEvent ? { ...panel, event: panelEvent } : panel) : panel;
  const sync = useCalendarSyncState(restored, () => openPanelRef.current);
  const viewRef = useRef(view);
  viewRef.current = view;
  const actions = useEventActions({
    panel,
    panelEvent,
    defaultBusinessId,
    businesses: listed,
    sync,
    setSaveError,
    setWarning,
    closePanel,
    showSaved: (saved, created) =>
      dispatch({ type: "show", date: saved.start_date, view: viewRef.current, move: created ? "always" : "whenOutside" }),
  });

  const dragging = useCalendarDragging({
    filtered,
    firstBusinessId: listed[0]?.id ?? null,
    sync,
    setSaveError,
    setWarning,
    showMoved: (saved) => dispatch({ type: "show", date: saved.start_date, view: viewRef.current, move: "whenOutside" }),
  });
  const { eventMove, eventDrag, taskSchedule, taskDrag } = dragging;

  const openNewEvent = (date?: string) => {
    const day = date ?? selectedDate ?? today;
    dispatch({ type: "show", date: day, view, move: "whenOutside", clearSaveError: true });
    showNextFrame({ mode: "create", date: day });
  };

  const openEvent = (event: CalendarEvent) => {
    // The click that follows a drop's release opens nothing.
    if (dragging.justDroppedEvent.matches(calendarEventKey(event))) return;
    dispatch({ type: "show", date: event.start_date, view, move: "whenOutside", clearSaveError: true });
    cancelOpening();
    show({ mode: "edit", eventId: event.id, event });
  };

  const duplicateEvent = (event: CalendarEvent) => {
    dispatch({ type: "show", date: event.start_date, view, move: "never", clearSaveError: true });
    show({ mode: "create", date: event.start_date, source: event });
  };

  const switchView = (next: CalendarView) => {
    setView(next);
    dispatch({ type: "switchView", view: next });
  };

  const goToday = () => {
    dismiss();
    dispatch({ type: "goToday", today });
  };

  const selectDay = (date: string) => {
    if (dragging.justDropped()) return;
    dismiss();
    dispatch({ type: "select", date });
  };

  const openProjectTask = (task: CalendarProjectTask) =>
    !dragging.justDroppedTask.matches(task.id) &&
    navigate(`/app/projects?projectId=${encodeURIComponent(task.project_id)}&taskId=${encodeURIComponent(task.id)}`);
  const openLead = (leadId: number) => navigate(`/app/leads?leadId=${encodeURIComponent(leadId)}`);

  const viewProps: CalendarViewProps = {
    data: filtered,
    draggedEvent: eventDrag.draggedEvent,
    draggedProjectTask: taskDrag.draggedTask,
    projectTaskResizePreview: taskDrag.resizePreview,
    unlockingProjectTaskIds: taskSchedule.unlocking,
    schedulingProjectTaskIds: taskSchedule.scheduling,
    onCreateEvent: openNewEvent,
    onEditEvent: openEvent,
    onEventPointerStart: eventDrag.start,
    onProjectTaskPointerStart: taskDrag.start,
    onOpenProjectTask: openProjectTask,
    onUnlockProjectTask: taskSchedule.unlock,
  };

  return (
    <EventLockContext.Provider value={eventMove.lock}>
      <DropTargetContext.Provider value={dragging.dropTargets}>
        <PageFrame
          title="Calendar"
          titleAccessory={
            <button type="button" className={primaryButtonClass} onClick={() => openNewEvent()}>
              <Plus aria-hidden size={16} /> New Event
            </button>
          }
          actions={<ChatNotificationToggle />}
          headerContent={
            <div role="group" aria-label="Calendar filters" className="mt-4 flex flex-wrap gap-3">
              <CalendarWorkspaceFilter businesses={listed} value={shownWorkspaces} onChange={setWorkspaces} />
              <CalendarMultiSelect
                label="Projects"
                allLabel="All Projects"
                options={projectOptions}
                value={projects}
                onChange={setProjects}
              />
            </div>
          }
        >
          {reminderUnavailable && (
            <div role="alert" className="rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
              This calendar reminder is not available for the signed-in account.
            </div>
          )}
          {warning && (
            <div
              role="status"
              className="flex items-center justify-between gap-3 rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm"
            >
              <span>{warning}</span>
              <button
                type="button"
                aria-label="Dismiss calendar synchronization warning"
                className="underline"
                onClick={() => setWarning(null)}
              >
                Dismiss
              </button>
            </div>
          )}
          <div className="grid gap-6 xl:grid-cols-[minmax(0,1fr)_400px]" data-calendar-layout="">
            <section ref={calendarSection} aria-label="Calendar" className="min-w-0 space-y-4">
              <CalendarToolbar
                view={view}
                cursorDate={cursorDate}
                onSwitchView={switchView}
                onStep={(steps) => dispatch({ type: "step", view, steps })}
                onToday={goToday}
              />
              {eventMove.pendingSeries && (
                <RecurringMoveConfirmation
                  event={eventMove.pendingSeries.event}
                  target={eventMove.pendingSeries.target}
                  isMoving={eventMove.isMoving}
                  onCancel={eventMove.cancelSeriesMove}
                  onConfirm={() => void eventMove.confirmSeriesMove()}
                />
              )}
              {taskSchedule.pendingShift && (
                <TaskShiftConfirmation
                  pending={taskSchedule.pendingShift}
                  isSaving={taskSchedule.scheduling.size > 0}
                  onCancel={taskSchedule.cancelShift}
                  onConfirm={() => void taskSchedule.confirmShift()}
                />
              )}
              {rangeQuery.isPending && businessesQuery.isSuccess && <p className="text-sm text-graphite">Loading Calendar</p>}
              {view === "day" ? (
                <CalendarDayView {...viewProps} day={cursorDate} />
              ) : (
                <CalendarGrid
                  {...viewProps}
                  view={view}
                  days={datesBetween(shownRange.start, shownRange.end)}
                  cursorDate={cursorDate}
                  selectedDate={selectedDate}
                  today={today}
                  onSelectDate={selectDay}
                  onOpenLead={openLead}
                  showProjectName={!(projects !== null && projects.length === 1)}
                />
              )}
            </section>
            <aside ref={panelColumn} aria-label="Calendar side column" className="min-w-0">
              {panel ? (
                <CalendarEditorSlot
                  panel={panel}
                  panelEvent={panelEvent}
                  isLoadingEvent={eventRead.isPending}
                  businesses={listed}
                  defaultBusinessId={defaultBusinessId}
                  selectedDate={selectedDate}
                  saveError={saveError}
                  restored={restored}
                  actions={actions}
                  sync={sync}
                  onCancel={closePanel}
                  onDuplicate={duplicateEvent}
                />
              ) : (
                <DailyAgenda
                  date={selectedDate}
                  agendaItems={agenda}
                  draggedEvent={eventDrag.draggedEvent}
                  onEditEvent={openEvent}
                  onEventPointerStart={eventDrag.start}
                  onCreateEvent={() => openNewEvent(selectedDate)}
                  onProjectTaskPointerStart={taskDrag.start}
                  onOpenProjectTask={openProjectTask}
                  onUnlockProjectTask={taskSchedule.unlock}
                  unlockingProjectTaskIds={taskSchedule.unlocking}
                  schedulingProjectTaskIds={taskSchedule.scheduling}
                  onOpenLead={openLead}
                />
              )}
            </aside>
          </div>
        </PageFrame>
      </DropTargetContext.Provider>
    </EventLockContext.Provider>
  );
}
