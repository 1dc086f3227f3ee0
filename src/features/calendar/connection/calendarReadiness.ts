/**
 * The readiness check behind "Calendar Synchronization": reads the provider
 * connections and the access status, asks for access when allowed, and lists
 * the writable destinations. It answers what it found; the page keeps it.
 */
import type { CalendarProviderConnection } from "@/records/calendar";
import {
  getCalendarAccessStatus,
  getDeviceCalendarAuthorizationStatus,
  isCalendarPermissionError,
  isCalendarSyncSupported,
  isDeviceCalendarAvailable,
  listCalendarDestinations,
  loadProviderConnections,
  readDefaultDeviceDestination,
  requestCalendarAccess,
  requestDeviceCalendarAccess,
  type CalendarDestination,
} from "../sync/calendarSynchronization";
import { calendarAccessMessage, deviceAccessOffMessage, isAccessBlocked, isAccessGranted } from "./accessMessages";
import { errorText } from "@/lib/errorText";

export const NOT_AVAILABLE_MESSAGE = "Calendar Synchronization is not available in this environment.";
export const NO_DESTINATIONS_MESSAGE =
  "No writable calendar destinations are available. Connect an account or enable a writable calendar, then try again.";
export const DESTINATIONS_FAILED_MESSAGE = "Calendar destinations could not be loaded.";

export interface ReadinessOutcome {
  ready: boolean;
  message: string | null;
  /** Undefined: the status was not read. */
  status?: string;
  /** Undefined: keep the listed destinations. */
  destinations?: CalendarDestination[];
  /** Undefined: the connections were not read. */
  connections?: CalendarProviderConnection[];
  /** The stored default destination, when it is among the destinations. */
  destinationId?: string;
  /** No device calendar exists here and no account is connected: there is nothing to synchronize to. */
  nothingToSyncTo?: boolean;
}

const ASK_AGAIN = ["notDetermined", "writeOnly"];

async function readConnections(): Promise<CalendarProviderConnection[]> {
  try {
    const answer = await loadProviderConnections();
    return Array.isArray(answer) ? answer : [];
  } catch {
    return [];
  }
}

export async function checkCalendarReadiness(requestAccess: boolean, deviceName: string): Promise<ReadinessOutcome> {
  if (!isCalendarSyncSupported()) return { ready: false, message: NOT_AVAILABLE_MESSAGE };
  let status: string | undefined;
  let connections: CalendarProviderConnection[] | undefined;
  try {
    connections = await readConnections();
    const anyConnected = connections.some((connection) => connection.connected);
    const pending = connections.some((connection) => connection.configured && !connection.connected);
    // Without a device calendar only a connected account takes copies. With none, the editor offers
    // the accounts to connect; there is no access to ask for, and nothing has failed.
    if (!anyConnected && !isDeviceCalendarAvailable()) {
      return { ready: false, status: "notDetermined", connections, destinations: [], message: null, nothingToSyncTo: true };
    }
    const deviceRequest = requestAccess && isDeviceCalendarAvailable();
    if (deviceRequest) {
      try {
        const deviceStatus = await getDeviceCalendarAuthorizationStatus();
        if (ASK_AGAIN.includes(deviceStatus)) await requestDeviceCalendarAccess();
      } catch (failure) {
        if (!anyConnected) throw failure;
      }
    }
    status = await getCalendarAccessStatus();
    if (ASK_AGAIN.includes(status) && requestAccess && !deviceRequest) status = (await requestCalendarAccess()).status;
    if (!isAccessGranted(status)) {
      const quiet = pending && !["denied", "restricted", "writeOnly"].includes(status);
      return {
        ready: false,
        status,
        connections,
        destinations: [],
        message: quiet ? null : calendarAccessMessage(status, deviceName),
      };
    }

    let refused = false;
    const destinations = await listCalendarDestinations(() => {
      refused = true;
    });
    let message: string | null = null;
    if (refused) {
      status = "denied";
      message = deviceAccessOffMessage(deviceName);
    } else if (isDeviceCalendarAvailable()) {
      try {
        status = await getDeviceCalendarAuthorizationStatus();
      } catch (failure) {
        status = isCalendarPermissionError(failure) ? "denied" : "unknown";
      }
      if (isAccessBlocked(status)) message = deviceAccessOffMessage(deviceName);
    }
    const stored = readDefaultDeviceDestination();
    const destinationId = stored && destinations.some((destination) => destination.id === stored) ? stored : undefined;
    if (!isAccessBlocked(status)) message = destinations.length > 0 || pending ? null : NO_DESTINATIONS_MESSAGE;
    return { ready: destinations.length > 0, status, connections, destinations, destinationId, message };
  } catch (failure) {
    const permission = isCalendarPermissionError(failure);
    return {
      ready: false,
      connections,
      status: permission ? "denied" : "unknown",
      message: permission ? deviceAccessOffMessage(deviceName) : errorText(failure, DESTINATIONS_FAILED_MESSAGE),
    };
  }
}
