/**
 * Prints the page as it stands, with its print styles, through the web view's
 * own print facility: inside the desktop shell by the shell's print command
 * (the shell prints the calling web view's page), elsewhere by the browser's
 * print dialog.
 */
import { invoke } from "./desktop/bridge";
import { isDesktopShellRuntime } from "./runtime";

/** Resolves once the print request is handed over; rejects with the shell's error text when it cannot be. */
export async function printPage(): Promise<void> {
  if (isDesktopShellRuntime()) {
    await invoke("print_finance_document");
    return;
  }
  window.print();
}
