/**
 * The calendar page of one account: preferences, the range read, the filters,
 * navigation between views and dates, the side column (event editor or daily
 * agenda) and the reminder link.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { CalendarDays, ChevronLeft, ChevronRight, Plus } from "lucide-react";
import { useBusinesses } from "@/features/businesses/businessesApi";
import { ChatNotificationToggle } from "@/features/field-forms/ChatNotifications";
import { PageHeader } from "@/components/PageHeader";
import { primaryButtonClass } from "@/components/form";
import { readCalendarPreferences, writeCalendarPreferences, type CalendarView } from "@/lib/userPreferencesStorage";
import { useCalendarEvent, useCalendarRange, useCalendarReminder } from "../api/calendarQueries";
import type { CalendarEvent, CalendarProjectTask } from "../api/calendarRecords";
import { useCalendarProjects } from "../api/calendarProjects";
import { CalendarDayView } from "../components/CalendarDayView";
import { CalendarEventPanel } from "../components/CalendarEventPanel";
import { CalendarGrid } from "../components/CalendarGrid";
import { CalendarMultiSelect } from "../components/CalendarMultiSelect";
import { CalendarWorkspaceFilter } from "../components/CalendarWorkspaceFilter";
import { DailyAgenda } from "../components/DailyAgenda";
import type { CalendarViewProps } from "../components/calendarViewProps";
import { isTaskScheduleLocked } from "../components/CalendarTaskCard";
import { EventLockContext } from "../components/eventLock";
import { calendarEventKey } from "../api/calendarApi";
import { RecurringMoveConfirmation, TaskShiftConfirmation } from "../drag/DragConfirmations";
import { createDropTargetStore, DropTargetContext } from "../drag/dropTargetStore";
import { useEventDrag } from "../drag/useEventDrag";
import { useEventMove } from "../drag/useEventMove";
import { useJustDropped } from "../drag/useJustDropped";
import { useTaskDrag } from "../drag/useTaskDrag";
import { useTaskSchedule } from "../drag/useTaskSchedule";
import { calendarTitle, calendarViewRange, datesBetween, isDateInRange, stepCalendarCursor } from "../lib/calendarDates";
import {
  effectiveWorkspaces,
  filterCalendarRange,
  listedBusinesses,
  personalBusinessId,
  pruneWorkspaces,
  resolveDefaultBusinessId,
  type WorkspaceChoice,
} from "../lib/calendarFilters";
import { buildDailyAgenda } from "../lib/dailyAgenda";
import type { CalendarPanelState } from "../lib/panelState";
import { clearOAuthReturnDraft, readOAuthReturnDraft } from "../connection/oauthReturnDraft";
import { providerReturnParams } from "../connection/providerReturn";
import { useCalendarSyncState } from "../connection/useCalendarSyncState";
import { useEventActions } from "../saving/useEventActions";
import { readOAuthStateProvider } from "@/lib/mobile/oauthState";
import { useCalendarToday } from "./useCalendarToday";
import { usePanelScrolling, scrollToCalendarElement, NARROW_CALENDAR_QUERY } from "./panelScrolling";

export type { CalendarPanelState };

const VIEWS: CalendarView[] = ["month", "week", "day"];

function blurFocus() {
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
}

export function CalendarPageContent({ account }: { account: string }) {
  const navigate = useNavigate();
  const location = useLocation();
  const [searchParams] = useSearchParams();
  const [stored] = useState(() => readCalendarPreferences(account));
  const [view, setView] = useState<CalendarView>(stored.view);
  const [workspaces, setWorkspaces] = useState<WorkspaceChoice>(stored.workspaces);
  const [projects, setProjects] = useState<string[] | null>(stored.projects);
  // An editor left for a provider's sign-in comes back with its draft (the address's state names the provider).
  const [restored] = useState(() =>
    readOAuthReturnDraft(readOAuthStateProvider(providerReturnParams(location.search, location.hash).get("state"))),
  );
  const [panel, setPanel] = useState<CalendarPanelState | null>(() => restored?.panel ?? null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [warning, setWarning] = useState<string | null>(null);
  const requestCounter = useRef(restored?.panel.requestId ?? 0);
  const openingFrame = useRef<number | null>(null);
  const calendarSection = useRef<HTMLElement>(null);
  const panelColumn = useRef<HTMLElement>(null);

  const businessesQuery = useBusinesses();
  const businesses = businessesQuery.data;
  const projectsQuery = useCalendarProjects();
  const listed = useMemo(() => listedBusinesses(businesses), [businesses]);
  const defaultBusinessId = resolveDefaultBusinessId(businesses);
  const today = useCalendarToday(listed.find((business) => business.id === defaultBusinessId)?.timezone);
  const [selectedDate, setSelectedDate] = useState(today);
  const [cursorDate, setCursorDate] = useState(today);

  // Today moves with the business zone; a date the user chose stays where it is.
  const previousToday = useRef(today);
  useEffect(() => {
    const previous = previousToday.current;
    if (previous === today) return;
    previousToday.current = today;
    setSelectedDate((current) => (current === previous ? today : current));
    setCursorDate((current) => (current === previous ? today : current));
  }, [today]);

  useEffect(() => {
    writeCalendarPreferences(account, {
      view,
      ...(workspaces === undefined ? {} : { workspaces }),
      projects,
    } as Parameters<typeof writeCalendarPreferences>[1]);
  }, [account, view, workspaces, projects]);

  useEffect(() => {
    if (!businesses || !Array.isArray(workspaces)) return;
    const pruned = pruneWorkspaces(workspaces, businesses);
    if (pruned !== workspaces) setWorkspaces(pruned);
  }, [businesses, workspaces]);

  const shownRange = calendarViewRange(view, cursorDate);
  const rangeQuery = useCalendarRange(shownRange.start, shownRange.end, { enabled: businessesQuery.isSuccess });
  // Kept as one list while the choice stands, so the filtered range is not worked out again at every drawing (a drag draws often).
  const shownWorkspaces = useMemo(() => effectiveWorkspaces(workspaces, businesses), [workspaces, businesses]);
  const filtered = useMemo(
    () => filterCalendarRange(rangeQuery.data, shownWorkspaces, projects, projectsQuery.data ?? [], personalBusinessId(businesses)),
    [rangeQuery.data, shownWorkspaces, projects, projectsQuery.data, businesses],
  );
  const agenda = useMemo(() => buildDailyAgenda(filtered, selectedDate), [filtered, selectedDate]);
  const projectOptions = useMemo(
    () =>
      (projectsQuery.data ?? [])
        .filter((project) => project.status !== "completed")
        .map((project) => ({ value: String(project.id), label: project.name })),
    [projectsQuery.data],
  );

  const cancelOpening = useCallback(() => {
    if (openingFrame.current !== null) cancelAnimationFrame(openingFrame.current);
    openingFrame.current = null;
  }, []);
  useEffect(() => cancelOpening, [cancelOpening]);
  const nextRequestId = () => {
    requestCounter.current += 1;
    return requestCounter.current;
  };

  usePanelScrolling(panel, panelColumn);

  const closePanel = () => {
    blurFocus();
    clearOAuthReturnDraft();
    setPanel(null);
    if (window.matchMedia?.(NARROW_CALENDAR_QUERY).matches) {
      requestAnimationFrame(() => scrollToCalendarElement(calendarSection.current));
    }
  };

  const openNewEvent = (date?: string) => {
    const day = date ?? selectedDate ?? today;
    setSaveError(null);
    setSelectedDate(day);
    if (view === "day" || !isDateInRange(day, shownRange)) setCursorDate(day);
    setPanel(null);
    cancelOpening();
    openingFrame.current = requestAnimationFrame(() => {
      openingFrame.current = null;
      setPanel({ mode: "create", date: day, requestId: nextRequestId() });
    });
  };

  const justDroppedEvent = useJustDropped<string>();
  const justDroppedTask = useJustDropped<number>();

  const openEvent = (event: CalendarEvent) => {
    // The click that follows a drop's release opens nothing.
    if (justDroppedEvent.matches(calendarEventKey(event))) return;
    setSaveError(null);
    setSelectedDate(event.start_date);
    if (!isDateInRange(event.start_date, shownRange)) setCursorDate(event.start_date);
    cancelOpening();
    setPanel({ mode: "edit", eventId: event.id, event, requestId: nextRequestId() });
  };

  const duplicateEvent = (event: CalendarEvent) => {
    setSaveError(null);
    setSelectedDate(event.start_date);
    setPanel({ mode: "create", date: event.start_date, source: event, requestId: nextRequestId() });
  };

  const switchView = (next: CalendarView) => {
    setView(next);
    if (next === "day") setCursorDate(selectedDate);
  };

  const goToday = () => {
    blurFocus();
    clearOAuthReturnDraft();
    setPanel(null);
    setCursorDate(today);
    setSelectedDate(today);
  };

  const selectDay = (date: string) => {
    if (justDroppedEvent.isSet() || justDroppedTask.isSet()) return;
    blurFocus();
    clearOAuthReturnDraft();
    setPanel(null);
    setSelectedDate(date);
  };

  const openProjectTask = (task: CalendarProjectTask) =>
    !justDroppedTask.matches(task.id) &&
    navigate(`/app/projects?projectId=${encodeURIComponent(task.project_id)}&taskId=${encodeURIComponent(task.id)}`);
  const openLead = (leadId: number) => navigate(`/app/leads?leadId=${encodeURIComponent(leadId)}`);

  // A reminder link applies once per location entry; opening it again in a new navigation applies it again.
  const reminderId = searchParams.get("reminderId");
  const reminder = useCalendarReminder(reminderId ?? "", { enabled: Boolean(reminderId) });
  const handledReminder = useRef<string | null>(null);
  useEffect(() => {
    if (!reminderId || !reminder.data) return;
    const pair = `${reminderId}\u0000${location.key}`;
    if (handledReminder.current === pair) return;
    handledReminder.current = pair;
    const target = reminder.data;
    setSelectedDate(target.date);
    setCursorDate(target.date);
    if (target.event_id !== null && target.event_id !== undefined) {
      cancelOpening();
      requestCounter.current += 1;
      setPanel({ mode: "edit", eventId: target.event_id, requestId: requestCounter.current });
    } else {
      setView("day");
    }
  }, [reminderId, reminder.data, location.key, cancelOpening]);

  const editEventId = panel?.mode === "edit" ? panel.eventId : 0;
  const eventRead = useCalendarEvent(editEventId, { enabled: panel?.mode === "edit" });

  const panelEvent = panel?.mode === "edit" ? (eventRead.data ?? panel.event) : panel?.source;
  const openPanelRef = useRef<CalendarPanelState | null>(null);
  openPanelRef.current = panel?.mode === "edit" ? (panelEvent ? { ...panel, event: panelEvent } : panel) : panel;
  const sync = useCalendarSyncState(restored, () => openPanelRef.current);
  const shownRangeRef = useRef(shownRange);
  shownRangeRef.current = shownRange;
  const actions = useEventActions({
    panel,
    panelEvent,
    defaultBusinessId,
    sync,
    setSaveError,
    setWarning,
    closePanel,
    showSaved: (saved, created) => {
      setSelectedDate(saved.start_date);
      if (created || !isDateInRange(saved.start_date, shownRangeRef.current)) setCursorDate(saved.start_date);
    },
  });

  const viewRef = useRef(view);
  viewRef.current = view;
  const filteredRef = useRef(filtered);
  filteredRef.current = filtered;
  const eventMove = useEventMove({
    firstBusinessId: listed[0]?.id ?? null,
    sync,
    setSaveError,
    setWarning,
    showMoved: (saved) => {
      setSelectedDate(saved.start_date);
      if (viewRef.current === "day" || !isDateInRange(saved.start_date, shownRangeRef.current)) setCursorDate(saved.start_date);
    },
  });
  const [dropTargets] = useState(createDropTargetStore);
  const eventDrag = useEventDrag({
    lockBusy: eventMove.lock.busy,
    dropTargets,
    onDrop: (event, target) => {
      justDroppedEvent.mark(calendarEventKey(event));
      eventMove.dropEvent(event, target);
    },
  });
  const endTaskDrag = useRef<() => void>(() => undefined);
  const taskSchedule = useTaskSchedule({
    isListedLocked: (taskId) => (filteredRef.current?.project_tasks ?? []).some((task) => task.id === taskId && isTaskScheduleLocked(task)),
    setSaveError,
    endTaskDrag: () => endTaskDrag.current(),
  });
  const taskDrag = useTaskDrag({
    isBlocked: taskSchedule.isBlocked,
    dropTargets,
    onDrop: (task, day, mode) => {
      justDroppedTask.mark(task.id);
      taskSchedule.changeSchedule({ task, day, mode });
    },
  });
  endTaskDrag.current = taskDrag.end;
  // A refreshed range that lists the dragged task as locked ends its drag.
  const draggingTaskId = taskDrag.draggingTaskId;
  useEffect(() => {
    if (draggingTaskId === null) return;
    if ((filtered?.project_tasks ?? []).some((task) => task.id === draggingTaskId && isTaskScheduleLocked(task))) endTaskDrag.current();
  }, [filtered, draggingTaskId]);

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
      <DropTargetContext.Provider value={dropTargets}>
      <div className="pb-10">
        {reminderId && reminder.isError && (
          <div role="alert" className="mt-4 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
            This calendar reminder is not available for the signed-in account.
          </div>
        )}
        <PageHeader
          title="Calendar"
          titleAccessory={
            <button type="button" className={primaryButtonClass} onClick={() => openNewEvent()}>
              <Plus aria-hidden size={16} /> New Event
            </button>
          }
          actions={<ChatNotificationToggle />}
        >
          <div role="group" aria-label="Calendar filters" className="mt-4 flex flex-wrap gap-3">
            <CalendarWorkspaceFilter businesses={listed} value={shownWorkspaces} onChange={setWorkspaces} />
            <CalendarMultiSelect label="Projects" allLabel="All Projects" options={projectOptions} value={projects} onChange={setProjects} />
          </div>
        </PageHeader>
        {warning && (
          <div role="status" className="mb-4 flex items-center justify-between gap-3 rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm">
            <span>{warning}</span>
            <button type="button" aria-label="Dismiss calendar synchronization warning" className="underline" onClick={() => setWarning(null)}>
              Dismiss
            </button>
          </div>
        )}
        <div className="grid gap-6 xl:grid-cols-[minmax(0,1fr)_400px]" data-calendar-layout="">
          <section ref={calendarSection} aria-label="Calendar" className="min-w-0 space-y-4">
            <div data-page-header="" className="flex flex-wrap items-center gap-3">
              <h2 className="flex min-w-0 flex-1 items-center gap-2 text-xl font-semibold">
                <CalendarDays aria-hidden size={20} />
                <span>{calendarTitle(view, cursorDate)}</span>
              </h2>
              <div role="group" aria-label="Calendar view" className="flex gap-1">
                {VIEWS.map((entry) => (
                  <button
                    key={entry}
                    type="button"
                    aria-pressed={view === entry}
                    className={`rounded-md px-3 py-1.5 text-sm capitalize ${view === entry ? "bg-ink text-surface" : "border border-line"}`}
                    onClick={() => switchView(entry)}
                  >
                    {entry}
                  </button>
                ))}
              </div>
              <div className="flex gap-1">
                <button type="button" aria-label="Previous" className="rounded-md border border-line p-2" onClick={() => setCursorDate((c) => stepCalendarCursor(c, view, -1))}>
                  <ChevronLeft aria-hidden size={16} />
                </button>
                <button type="button" className="rounded-md border border-line px-3 py-1.5 text-sm" onClick={goToday}>
                  Today
                </button>
                <button type="button" aria-label="Next" className="rounded-md border border-line p-2" onClick={() => setCursorDate((c) => stepCalendarCursor(c, view, 1))}>
                  <ChevronRight aria-hidden size={16} />
                </button>
              </div>
            </div>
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
            {rangeQuery.isPending && businessesQuery.isSuccess && <p className="text-sm text-muted">Loading Calendar</p>}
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
              panel.mode === "edit" && !panelEvent && eventRead.isPending ? (
                <p className="text-sm text-muted">Loading Event</p>
              ) : (
                <CalendarEventPanel
                  key={panel.mode === "create" ? `create-${panel.date}-${panel.requestId}` : `edit-${panel.eventId}-${panel.requestId}`}
                  mode={panel.mode}
                  date={panel.mode === "create" ? panel.date : (panelEvent?.start_date ?? selectedDate)}
                  event={panelEvent}
                  businesses={listed}
                  defaultBusinessId={defaultBusinessId}
                  isSaving={actions.isSaving || sync.state.busy}
                  isDeleting={actions.isDeleting}
                  saveErrorMessage={saveError}
                  initialDraft={restored && restored.panel.requestId === panel.requestId ? restored.draft : null}
                  onCancel={closePanel}
                  onSave={(body) => void actions.savePanelEvent(body)}
                  onDelete={(event) => void actions.deletePanelEvent(event)}
                  onDuplicate={duplicateEvent}
                  appleCalendarAvailable={sync.state.available}
                  appleCalendarEnabled={sync.state.enabled}
                  appleCalendarCalendars={sync.state.destinations}
                  appleCalendarCalendarId={sync.state.destinationId}
                  calendarDestinationDisconnected={sync.destinationDisconnected}
                  appleCalendarStatus={sync.state.status}
                  appleCalendarMessage={sync.state.message}
                  nativeCalendarName={sync.deviceName}
                  isLoadingAppleCalendars={sync.state.busy}
                  calendarProviderConnections={sync.state.connections}
                  onAppleCalendarEnabledChange={sync.setEnabled}
                  onAppleCalendarCalendarChange={sync.chooseDestination}
                  onLoadAppleCalendars={() => void sync.ensureCalendarReady(true)}
                  onEnableAppleCalendarAccess={() => void sync.enableDeviceCalendarAccess()}
                  onConnectCalendarProvider={(provider, draft) => void sync.startProviderConnection(provider, draft)}
                />
              )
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
      </div>
      </DropTargetContext.Provider>
    </EventLockContext.Provider>
  );
}
