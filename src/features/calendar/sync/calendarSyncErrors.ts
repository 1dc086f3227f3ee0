/** The synchronization's error classes and the text form of a failure. */
import type { ExternalEventResult } from "./externalEventTypes";

/** An error object's name, ": " and message; any other value as plain text. */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return `${failure.name}: ${failure.message}`;
  return String(failure);
}

/** An error's message, or the text form of any other value. */
export function failureMessage(failure: unknown): string {
  return failure instanceof Error ? failure.message : failureText(failure);
}

/** The new event is linked, but the one it replaces could not be removed yet. */
export class CalendarDestinationCleanupError extends Error {
  readonly replacement: ExternalEventResult;
  readonly pendingCleanup: string[];

  constructor(replacement: ExternalEventResult, pendingCleanup: string[], cause: unknown) {
    super(`The replacement is synchronized; original calendar cleanup needs retry: ${failureText(cause)}`);
    this.name = "CalendarDestinationCleanupError";
    this.replacement = replacement;
    this.pendingCleanup = pendingCleanup;
  }
}

/** The switch failed and the caller's previous link could not be restored: the new event stays. */
export class CalendarProviderSwitchRollbackError extends Error {
  readonly replacement: ExternalEventResult;

  constructor(replacement: ExternalEventResult, failure: unknown, rollbackFailure: unknown) {
    super(
      `Calendar provider switch failed (${failureText(failure)}); the replacement link could not be rolled back (${failureText(rollbackFailure)}).`,
    );
    this.name = "CalendarProviderSwitchRollbackError";
    this.replacement = replacement;
  }
}

/** The device refused calendar access. */
export class AppleCalendarPermissionError extends Error {
  constructor(deviceName: string) {
    super(`${deviceName} access is turned off. Enable ${deviceName} Access to continue.`);
    this.name = "AppleCalendarPermissionError";
  }
}
