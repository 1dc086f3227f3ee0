/**
 * The reads every signed-in page opens with (and, opening the leads, their
 * list), started by the entry module from the stored token while the
 * application's code is still arriving. The read
 * functions take these answers the first time they are called (through the
 * query cache, by the guard, the shell or a route), so nothing is asked twice.
 * An answer is taken only for the token it was asked with and only while the
 * page is opening: later callers ask again, as they always did.
 */
import { apiRequest } from "./api";
import { useAuthStore } from "./tokenStore";

/**
 * How long after arriving an answer is still handed over: the page's opening,
 * which on a busy machine takes seconds between the entry's answers and the
 * application's first reader; a caller after that asks again.
 */
export const ENTRY_ANSWER_MS = 10_000;

/** The reads of the guard (the user), the shell (the navigation arrangement) and the business list. */
export const ENTRY_READ_PATHS = ["/auth/me", "/settings/navigation", "/businesses"] as const;
/** The leads page's list, the largest answer a signed-in page opens with. */
export const LEAD_LIST_PATH = "/leads";
export type EntryReadPath = (typeof ENTRY_READ_PATHS)[number] | typeof LEAD_LIST_PATH;

interface EntryRead {
  token: string;
  answer: Promise<unknown>;
  /** Date.now() when the answer (or failure) arrived; null while it travels. */
  settledAt: number | null;
}

const started = new Map<EntryReadPath, EntryRead>();

/** Only the application's signed-in pages open with these reads. */
function opensSignedInPage(path: string): boolean {
  return path === "/app" || path.startsWith("/app/");
}

/** The dashboard is the application's index. */
export function opensDashboard(path: string): boolean {
  return path === "/app" || path === "/app/";
}

/** The leads page, which opens with the lead list. */
export function opensLeads(path: string): boolean {
  return path === "/app/leads" || path === "/app/leads/";
}

/**
 * Starts the reads when a token is stored and the page opens a signed-in page;
 * does nothing otherwise. True when they were started.
 */
export function startEntryReads(path: string): boolean {
  const token = useAuthStore.getState().token;
  if (!token || !opensSignedInPage(path)) return false;
  const readPaths: readonly EntryReadPath[] = opensLeads(path) ? [...ENTRY_READ_PATHS, LEAD_LIST_PATH] : ENTRY_READ_PATHS;
  for (const readPath of readPaths) {
    if (started.has(readPath)) continue;
    const read: EntryRead = { token, answer: apiRequest(readPath), settledAt: null };
    const settle = () => {
      read.settledAt = Date.now();
    };
    // A failure is the caller's to see when it takes the answer; unclaimed, it is dropped quietly.
    read.answer.then(settle, settle);
    started.set(readPath, read);
  }
  return true;
}

/**
 * The entry's answer for `path`, handed over once; undefined when none was
 * started, it was asked with another token (signed out, or a session taken
 * over from the shell), or it arrived longer ago than the page's opening.
 */
export function takeEntryRead<T>(path: EntryReadPath): Promise<T> | undefined {
  const read = started.get(path);
  if (!read) return undefined;
  started.delete(path);
  if (read.token !== useAuthStore.getState().token) return undefined;
  if (read.settledAt !== null && Date.now() - read.settledAt >= ENTRY_ANSWER_MS) return undefined;
  return read.answer as Promise<T>;
}

/** Forgets every answer not taken yet (tests). */
export function forgetEntryReads(): void {
  started.clear();
}
