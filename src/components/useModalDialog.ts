import { useEffect, useRef, useState, type RefObject } from "react";

function focusedElement(): HTMLElement | null {
  if (typeof document === "undefined") return null;
  return document.activeElement instanceof HTMLElement ? document.activeElement : null;
}

/**
 * Opens the platform's modal dialog while the component is mounted (the page
 * behind turns inert) and closes it on unmount, giving the focus back to the
 * control that had it before. Escape is a close request handed to `onEscape`,
 * never a close of its own; with null it does nothing.
 */
export function useModalDialog(dialogRef: RefObject<HTMLDialogElement | null>, onEscape: (() => void) | null): void {
  // Taken while rendering, before anything inside the dialog can take the focus.
  const [opener] = useState(focusedElement);
  const escapeRef = useRef(onEscape);
  escapeRef.current = onEscape;

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return undefined;
    if (!dialog.open) {
      if (typeof dialog.showModal === "function") dialog.showModal();
      else dialog.setAttribute("open", "");
    }
    const onCancel = (event: Event) => {
      event.preventDefault();
      escapeRef.current?.();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      escapeRef.current?.();
    };
    dialog.addEventListener("cancel", onCancel);
    dialog.addEventListener("keydown", onKeyDown);
    return () => {
      dialog.removeEventListener("cancel", onCancel);
      dialog.removeEventListener("keydown", onKeyDown);
      if (dialog.open) {
        if (typeof dialog.close === "function") dialog.close();
        else dialog.removeAttribute("open");
      }
      if (opener?.isConnected) opener.focus();
    };
  }, [dialogRef, opener]);
}
