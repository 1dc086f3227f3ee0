/**
 * Carries one API request: inside the desktop shell through the shell's
 * native HTTP facility (loaded on first use and kept), elsewhere through the
 * browser's fetch. Resolves with a Response for any status; rejects only when
 * no answer could be obtained. `onAnswer` is told as soon as the answer's head
 * has arrived: inside the shell a body handed over whole resolves the fetch
 * only once all of it is here, which a download's time limit must not wait for.
 */
import { isDesktopShellRuntime } from "./runtime";

export type FetchLike = (url: string, init: RequestInit & { onHead?: () => void }) => Promise<Response>;

let desktopFetch: Promise<FetchLike> | null = null;

function loadDesktopFetch(): Promise<FetchLike> {
  if (!desktopFetch) {
    // The facility's page module is split out of the entry bundle and loaded only inside the shell.
    desktopFetch = import("./desktop/httpTransport").then((module) => module.desktopFetch as FetchLike);
    // A failed load is not kept: the next request tries again.
    desktopFetch.catch(() => {
      desktopFetch = null;
    });
  }
  return desktopFetch;
}

export async function transportFetch(url: string, init: RequestInit, onAnswer?: () => void): Promise<Response> {
  if (isDesktopShellRuntime()) {
    const fetchThroughShell = await loadDesktopFetch();
    return fetchThroughShell(url, { ...init, onHead: onAnswer });
  }
  const response = await window.fetch(url, init);
  onAnswer?.();
  return response;
}
