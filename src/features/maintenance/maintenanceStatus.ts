/**
 * The service's public maintenance status: its shape, its validation, the
 * countdown sentence and the polling pace.
 */

export interface MaintenanceAnnouncement {
  revision: number;
  starts_at: string;
  expires_at: string;
}

export interface MaintenanceStatus {
  server_now: string;
  announcement: MaintenanceAnnouncement | null;
}

export const MAINTENANCE_DISMISSED_KEY = "velmora:maintenance:dismissed-revision";
export const POLL_MIN_SPACING_MS = 10_000;
export const POLL_TIMEOUT_MS = 10_000;
export const POLL_BASE_DELAY_MS = 60_000;
export const POLL_MAX_DELAY_MS = 300_000;
export const POLL_JITTER_MS = 15_000;
/** After this long without a good answer the schedule is worded as uncertain. */
export const STATUS_FRESH_MS = 120_000;

const INVALID = "Invalid maintenance status";

function instant(value: unknown): number {
  return typeof value === "string" ? Date.parse(value) : Number.NaN;
}

/** Throws "Invalid maintenance status" unless `value` is a well-formed status. */
export function validateStatus(value: unknown): asserts value is MaintenanceStatus {
  if (typeof value !== "object" || value === null) throw new Error(INVALID);
  const status = value as Record<string, unknown>;
  if (Number.isNaN(instant(status.server_now))) throw new Error(INVALID);
  const announcement = status.announcement;
  if (announcement === null) return;
  if (typeof announcement !== "object" || announcement === undefined || Array.isArray(announcement)) throw new Error(INVALID);
  const { revision, starts_at, expires_at } = announcement as Record<string, unknown>;
  if (!Number.isSafeInteger(revision) || (revision as number) < 1) throw new Error(INVALID);
  const start = instant(starts_at);
  const end = instant(expires_at);
  if (Number.isNaN(start) || Number.isNaN(end) || !(start < end)) throw new Error(INVALID);
}

/** The countdown sentence for the time left until the start. */
export function maintenanceMessage(ms: number): string {
  if (ms > 0) {
    const minutes = Math.ceil(ms / 60_000);
    const unit = ms > 60_000 ? "minutes" : "minute";
    return `Scheduled maintenance begins in ${minutes} ${unit}. Please save your work and close VELMORA.`;
  }
  return "Scheduled maintenance is due now. Please save your work and close VELMORA.";
}

/** Delay before the next poll: doubling from 60 s per failure in a row, at most 300 s, plus jitter. */
export function nextPollDelay(failures: number, random: number = Math.random()): number {
  const backOff = Math.min(POLL_MAX_DELAY_MS, POLL_BASE_DELAY_MS * 2 ** Math.min(failures, 3));
  return backOff + random * POLL_JITTER_MS;
}

/** The revision dismissed earlier in this tab, or -1. */
export function readDismissedRevision(): number {
  try {
    const stored = window.sessionStorage.getItem(MAINTENANCE_DISMISSED_KEY);
    if (stored === null) return -1;
    const revision = Number(stored);
    return Number.isFinite(revision) ? revision : -1;
  } catch {
    return -1;
  }
}

export function storeDismissedRevision(revision: number): void {
  try {
    window.sessionStorage.setItem(MAINTENANCE_DISMISSED_KEY, String(revision));
  } catch {
    // The dismissal still holds for this page.
  }
}
