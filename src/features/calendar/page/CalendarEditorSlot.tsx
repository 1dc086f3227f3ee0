/**
 * The side column's event editor as the page wires it: the open panel's event
 * (read afresh for an edit), the save, delete and duplicate actions, and the
 * synchronization section's state and commands.
 */
import type { Business } from "@/records/businesses";
import type { CalendarEvent } from "@/records/calendar";
import { CalendarEventPanel } from "../editor/CalendarEventPanel";
import type { CalendarOAuthReturnValue } from "../connection/oauthReturnDraft";
import type { useCalendarSyncState } from "../connection/useCalendarSyncState";
import type { CalendarPanelState } from "../lib/panelState";
import type { useEventActions } from "../saving/useEventActions";

export interface CalendarEditorSlotProps {
  panel: CalendarPanelState;
  panelEvent: CalendarEvent | undefined;
  /** The edited event is still being read and nothing of it is known yet. */
  isLoadingEvent: boolean;
  businesses: Business[];
  defaultBusinessId: number | null;
  selectedDate: string;
  saveError: string | null;
  restored: CalendarOAuthReturnValue | null;
  actions: ReturnType<typeof useEventActions>;
  sync: ReturnType<typeof useCalendarSyncState>;
  onCancel(): void;
  onDuplicate(event: CalendarEvent): void;
}

export function CalendarEditorSlot({ panel, panelEvent, actions, sync, restored, ...props }: CalendarEditorSlotProps) {
  if (panel.mode === "edit" && !panelEvent && props.isLoadingEvent) return <p className="text-sm text-graphite">Loading Event</p>;
  return (
    <CalendarEventPanel
      key={panel.mode === "create" ? `create-${panel.date}-${panel.requestId}` : `edit-${panel.eventId}-${panel.requestId}`}
      mode={panel.mode}
      date={panel.mode === "create" ? panel.date : (panelEvent?.start_date ?? props.selectedDate)}
      event={panelEvent}
      businesses={props.businesses}
      defaultBusinessId={props.defaultBusinessId}
      isSaving={actions.isSaving || sync.state.busy}
      isDeleting={actions.isDeleting}
      saveErrorMessage={props.saveError}
      initialDraft={restored && restored.panel.requestId === panel.requestId ? restored.draft : null}
      onCancel={props.onCancel}
      onSave={(body) => void actions.savePanelEvent(body)}
      onDelete={(event) => void actions.deletePanelEvent(event)}
      onDuplicate={props.onDuplicate}
      appleCalendarAvailable={sync.state.available}
      appleCalendarEnabled={sync.state.enabled}
      appleCalendarCalendars={sync.state.destinations}
      appleCalendarCalendarId={sync.state.destinationId}
      calendarDestinationDisconnected={sync.destinationDisconnected}
      appleCalendarStatus={sync.state.status}
      appleCalendarMessage={sync.state.message}
      nativeCalendarName={sync.deviceName}
      deviceCalendarAvailable={sync.deviceCalendarAvailable}
      isLoadingAppleCalendars={sync.state.busy}
      calendarProviderConnections={sync.state.connections}
      onAppleCalendarEnabledChange={sync.setEnabled}
      onAppleCalendarCalendarChange={sync.chooseDestination}
      onLoadAppleCalendars={() => void sync.ensureCalendarReady(true)}
      onEnableAppleCalendarAccess={() => void sync.enableDeviceCalendarAccess()}
      onConnectCalendarProvider={(provider, draft) => void sync.startProviderConnection(provider, draft)}
    />
  );
}
