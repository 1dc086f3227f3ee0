/**
 * The calendar page's synchronization state, which the editor's "Calendar
 * Synchronization" section shows and the export step reads: availability, the
 * checkbox, the chosen destination, access status and message, destinations,
 * provider connections and a busy flag. Also the provider connection: its
 * start, and its completion when the page is loaded again with the answer.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { useLocation } from "react-router";
import type { CalendarProviderConnection, CalendarProviderWord } from "@/records/calendar";
import type { CalendarEventDraft } from "../lib/eventDraft";
import type { CalendarPanelState } from "../lib/panelState";
import {
  completeCalendarProviderConnection,
  connectCalendarProvider,
  deviceCalendarName,
  getCalendarAccessStatus,
  getDeviceCalendarAuthorizationStatus,
  isCalendarPermissionError,
  isCalendarSyncSupported,
  isDestinationDisconnected,
  isDeviceCalendarAvailable,
  loadProviderConnections,
  readDefaultDeviceDestination,
  requestDeviceCalendarAccess,
  writeDefaultDeviceDestination,
  type CalendarDestination,
} from "../sync/calendarSynchronization";
import { calendarAccessMessage, isAccessBlocked } from "./accessMessages";
import { checkCalendarReadiness } from "./calendarReadiness";
import { errorText } from "@/lib/errorText";
import { clearOAuthReturnDraft, storeOAuthReturnDraft, type CalendarOAuthReturnValue } from "./oauthReturnDraft";
import { providerReturnErrorMessage, providerTitle, readProviderReturn } from "./providerReturn";

export const STATUS_CHECK_FAILED_MESSAGE = "Calendar Synchronization status could not be checked.";
export const CONNECTION_START_FAILED_MESSAGE = "Calendar account connection could not be started.";
export const CONNECTION_FAILED_MESSAGE = "Calendar account could not be connected.";
export const DRAFT_STILL_OPEN = " Your event draft is still open.";

export interface CalendarSyncState {
  available: boolean;
  enabled: boolean;
  destinationId: string | null;
  status: string | null;
  message: string | null;
  destinations: CalendarDestination[];
  connections: CalendarProviderConnection[];
  busy: boolean;
}

/** The panel open on the page, with its event once known (an edit panel before that is not ready). */
export type OpenPanelReader = () => CalendarPanelState | null;

function replaceAddressWithPath() {
  window.history.replaceState(window.history.state, "", window.location.pathname);
}

export function useCalendarSyncState(restored: CalendarOAuthReturnValue | null, openPanel: OpenPanelReader) {
  const deviceName = deviceCalendarName();
  const [state, setState] = useState<CalendarSyncState>(() => ({
    available: false,
    enabled: restored?.synchronizationEnabled ?? false,
    destinationId: restored?.destinationCalendarId ?? null,
    status: null,
    message: null,
    destinations: [],
    connections: [],
    busy: false,
  }));
  // The export step runs after a save and reads the values current then, not those of its render.
  const current = useRef(state);
  current.current = state;
  const lastReadinessMessage = useRef<string | null>(null);
  const lastNothingToSyncTo = useRef(false);
  const busyCount = useRef(0);

  // Status and connection reads may answer after the page has gone: their answers then change nothing.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const update = useCallback((changes: Partial<CalendarSyncState>) => {
    current.current = { ...current.current, ...changes };
    if (mounted.current) setState((previous) => ({ ...previous, ...changes }));
  }, []);
  // Kept by hand: readiness checks, device access and the account connection are steps with the device and the
  // provider, several at once, and not one write of the service.
  const setBusy = useCallback(
    (on: boolean) => {
      busyCount.current = Math.max(0, busyCount.current + (on ? 1 : -1));
      update({ busy: busyCount.current > 0 });
    },
    [update],
  );

  const ensureCalendarReady = useCallback(
    async (requestAccess: boolean): Promise<boolean> => {
      lastReadinessMessage.current = null;
      lastNothingToSyncTo.current = false;
      setBusy(true);
      try {
        const outcome = await checkCalendarReadiness(requestAccess, deviceName);
        const changes: Partial<CalendarSyncState> = { message: outcome.message };
        if (outcome.status !== undefined) changes.status = outcome.status;
        if (outcome.connections !== undefined) changes.connections = outcome.connections;
        if (outcome.destinations !== undefined) changes.destinations = outcome.destinations;
        if (outcome.destinationId !== undefined) changes.destinationId = outcome.destinationId;
        lastReadinessMessage.current = outcome.message;
        lastNothingToSyncTo.current = outcome.nothingToSyncTo === true;
        update(changes);
        return outcome.ready;
      } finally {
        setBusy(false);
      }
    },
    [deviceName, setBusy, update],
  );

  const checkCalendarSyncStatus = useCallback(async () => {
    try {
      const status = isDeviceCalendarAvailable() ? await getDeviceCalendarAuthorizationStatus() : await getCalendarAccessStatus();
      update(isAccessBlocked(status) ? { status, message: calendarAccessMessage(status, deviceName) } : { status });
    } catch (failure) {
      update({ status: "unknown", message: errorText(failure, STATUS_CHECK_FAILED_MESSAGE) });
    }
  }, [deviceName, update]);

  const reloadConnections = useCallback(async () => {
    try {
      update({ connections: await loadProviderConnections() });
    } catch {
      // a failed read keeps the list as it was
    }
  }, [update]);

  // Start-up, once per mount.
  const started = useRef(false);
  useEffect(() => {
    if (started.current || !isCalendarSyncSupported()) return;
    started.current = true;
    update({ available: true, enabled: true, destinationId: restored?.destinationCalendarId ?? readDefaultDeviceDestination() });
    void checkCalendarSyncStatus();
    void reloadConnections();
  }, [restored, update, checkCalendarSyncStatus, reloadConnections]);

  const enableDeviceCalendarAccess = useCallback(async () => {
    setBusy(true);
    try {
      const answer = await requestDeviceCalendarAccess();
      update({ status: answer.status });
      if (answer.granted) await ensureCalendarReady(false);
      else
        update({
          message: `${deviceName} access is turned off. Enable calendar access for VELMORA in device Settings, then try again.`,
        });
    } catch (failure) {
      if (isCalendarPermissionError(failure)) {
        update({
          status: "denied",
          message: `${deviceName} access is turned off. Enable calendar access for VELMORA in device Settings, then try again.`,
        });
      } else {
        update({ message: `${deviceName} access could not be enabled. Check device Settings, then try again.` });
      }
    } finally {
      setBusy(false);
    }
  }, [deviceName, ensureCalendarReady, setBusy, update]);

  const setEnabled = useCallback(
    (enabled: boolean) => {
      update({ enabled });
      if (enabled) void ensureCalendarReady(true);
    },
    [ensureCalendarReady, update],
  );

  /** A destination chosen by the user or by a successful export: also the stored default. */
  const chooseDestination = useCallback(
    (id: string | null) => {
      update({ destinationId: id });
      writeDefaultDeviceDestination(id);
    },
    [update],
  );

  const startProviderConnection = useCallback(
    async (provider: CalendarProviderWord, draft: CalendarEventDraft) => {
      const panel = openPanel();
      if (!panel || (panel.mode === "edit" && !panel.event)) return;
      try {
        storeOAuthReturnDraft({
          provider,
          panel,
          draft,
          synchronizationEnabled: current.current.enabled,
          destinationCalendarId: current.current.destinationId,
        });
        await connectCalendarProvider(provider);
      } catch (failure) {
        clearOAuthReturnDraft();
        update({ message: errorText(failure, CONNECTION_START_FAILED_MESSAGE) });
      }
    },
    [openPanel, update],
  );

  // The provider's answer in the address: run once per location entry, then the address loses it.
  const location = useLocation();
  const handledReturn = useRef<string | null>(null);
  useEffect(() => {
    const answer = readProviderReturn(location.search, location.hash);
    if (!answer) return;
    const entry = `${location.key}\u0000${location.search}\u0000${location.hash}`;
    if (handledReturn.current === entry) return;
    handledReturn.current = entry;
    if (answer.error !== null) {
      replaceAddressWithPath();
      update({ message: providerReturnErrorMessage(answer.provider, answer.error) });
      return;
    }
    void (async () => {
      setBusy(true);
      try {
        await completeCalendarProviderConnection(answer.provider, answer.code ?? "", answer.state);
        replaceAddressWithPath();
        update({ message: `${providerTitle(answer.provider)} Calendar connected.` });
        update({ connections: await loadProviderConnections() });
        await ensureCalendarReady(false);
      } catch (failure) {
        replaceAddressWithPath();
        update({ message: `${errorText(failure, CONNECTION_FAILED_MESSAGE)}${DRAFT_STILL_OPEN}` });
      } finally {
        setBusy(false);
      }
    })();
  }, [location.key, location.search, location.hash, ensureCalendarReady, setBusy, update]);

  return {
    state,
    deviceName,
    /** The values as of now (for the steps that run after a save). */
    read: () => current.current,
    lastReadinessMessage: () => lastReadinessMessage.current,
    /** The last readiness check found no device calendar and no connected account. */
    nothingToSyncTo: () => lastNothingToSyncTo.current,
    /** Whether this host has a device calendar at all (the editor offers it only then). */
    deviceCalendarAvailable: isDeviceCalendarAvailable(),
    destinationDisconnected: isDestinationDisconnected(state.destinationId, state.connections),
    ensureCalendarReady,
    enableDeviceCalendarAccess,
    startProviderConnection,
    setEnabled,
    chooseDestination,
    reloadConnections,
    setStatus: (status: string) => update({ status }),
    setMessage: (message: string | null) => update({ message }),
  };
}

export type CalendarSync = ReturnType<typeof useCalendarSyncState>;
