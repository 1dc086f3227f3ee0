/**
 * Operations on the page's own shell window, and restarting the program.
 *
 * Commands and their argument shapes (`label` defaults to the calling window):
 *
 *   "window.show"        { label?: string } -> null   make the window visible
 *   "window.unminimize"  { label?: string } -> null   restore it from the minimised state
 *   "window.set_focus"   { label?: string } -> null   give it the input focus
 *   "process.restart"    {} -> null (the program starts again; the answer may never arrive)
 */
import { currentWindowLabel, invoke } from "./bridge";

function target(): Record<string, unknown> {
  const label = currentWindowLabel();
  return label ? { label } : {};
}

export async function showWindow(): Promise<void> {
  await invoke("window.show", target());
}

export async function unminimizeWindow(): Promise<void> {
  await invoke("window.unminimize", target());
}

export async function setWindowFocus(): Promise<void> {
  await invoke("window.set_focus", target());
}

/** Shows, restores and focuses the window, each step after the previous one finished. */
export async function bringWindowToFront(): Promise<void> {
  await showWindow();
  await unminimizeWindow();
  await setWindowFocus();
}

export async function restartApp(): Promise<void> {
  await invoke("process.restart");
}
