/**
 * The browser-storage clean-up rule that runs at every sign-in and sign-out,
 * and the per-user keys that outlive it.
 *
 * Keys beginning "project-velmora-" or "velmora-navigation-" belong to the
 * signed-in session and are removed; per-user keys (suffixed with the user's
 * encoded e-mail) survive so that the next sign-in of the same user finds them.
 */

export const TOKEN_STORAGE_KEY = "project-velmora-token";

const CLEARED_PREFIXES = ["project-velmora-", "velmora-navigation-"];
const PROJECTS_WORKSPACE_KEY = "project-velmora-field-notes-workspace";
const ACTIVE_PROJECT_KEY = "project-velmora-active-project";
const CALENDAR_PREFERENCES_PREFIX = "project-velmora-calendar-preferences:";

/** The e-mail as it appears in per-user keys: trimmed, lower-cased, URI-encoded. */
export function encodeStorageEmail(email: string): string {
  return encodeURIComponent(email.trim().toLowerCase());
}

function isPerUserProjectsKey(key: string): boolean {
  return key.startsWith(`${PROJECTS_WORKSPACE_KEY}:`) || key.startsWith(`${ACTIVE_PROJECT_KEY}:`);
}

function isPerUserCalendarKey(key: string): boolean {
  return key.startsWith(CALENDAR_PREFERENCES_PREFIX) && key.length > CALENDAR_PREFERENCES_PREFIX.length;
}

function shouldRemove(key: string, preserveProjectNavigation: boolean): boolean {
  if (!key) return false;
  if (!CLEARED_PREFIXES.some((prefix) => key.startsWith(prefix))) return false;
  if (isPerUserProjectsKey(key) || isPerUserCalendarKey(key)) return false;
  if (preserveProjectNavigation && (key === PROJECTS_WORKSPACE_KEY || key === ACTIVE_PROJECT_KEY)) return false;
  return true;
}

function clearStorage(storage: Storage, preserveProjectNavigation: boolean): void {
  // Walk from the end so that removing a key never shifts one we have not seen yet.
  for (let index = storage.length - 1; index >= 0; index -= 1) {
    const key = storage.key(index);
    if (key !== null && shouldRemove(key, preserveProjectNavigation)) storage.removeItem(key);
  }
}

/** Removes the session's keys from local and then session storage. */
export function clearAppStorage({ preserveProjectNavigation = false }: { preserveProjectNavigation?: boolean } = {}): void {
  clearStorage(window.localStorage, preserveProjectNavigation);
  clearStorage(window.sessionStorage, preserveProjectNavigation);
}
