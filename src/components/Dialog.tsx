import { useId, useRef, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { X } from "lucide-react";
import { useModalDialog } from "./useModalDialog";

export interface DialogProps {
  title: ReactNode;
  /** While true the close button is disabled; Escape still reaches `onClose`. */
  busy?: boolean;
  onClose: () => void;
  children?: ReactNode;
  wide?: boolean;
  /** The accessible name of the close button. */
  closeLabel?: string;
  /** A press on the backdrop outside the dialog calls `onClose` too. */
  closeOnBackdrop?: boolean;
  /** Whether Escape calls `onClose` (it does by default); false leaves only the close button. */
  closeOnEscape?: boolean;
  /** "alertdialog" for a dialog that warns before an action that cannot be undone. */
  role?: "dialog" | "alertdialog";
}

/**
 * The modal dialog frame of the application pages. It is open exactly while it
 * is rendered: mounting opens the platform's modal dialog (the page behind
 * turns inert), unmounting closes it and gives the focus back to the control
 * that had it before.
 */
export function Dialog({
  title,
  busy = false,
  onClose,
  children,
  wide = false,
  closeLabel = "Close",
  closeOnBackdrop = false,
  closeOnEscape = true,
  role,
}: DialogProps) {
  const dialogRef = useRef<HTMLDialogElement>(null);
  // The dialog is labelled by its title: an id of its own, so a dialog opened over another keeps its own name.
  const titleId = useId();
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  useModalDialog(dialogRef, closeOnEscape ? onClose : null);
  // The dialog's content covers its whole box, so a press on the dialog element itself lands on the backdrop.
  const onBackdropPress = (event: MouseEvent<HTMLDialogElement>) => {
    if (event.target === event.currentTarget) onCloseRef.current();
  };

  return createPortal(
    <dialog
      ref={dialogRef}
      role={role}
      aria-labelledby={titleId}
      onClick={closeOnBackdrop ? onBackdropPress : undefined}
      className={`fixed inset-0 m-auto max-h-[90dvh] w-[calc(100vw-2rem)] ${
        wide ? "max-w-4xl" : "max-w-2xl"
      } flex-col overflow-hidden rounded-xl border border-ink/10 bg-surface p-0 text-ink shadow-2xl backdrop:bg-black/50 open:flex`}
    >
      <div className="flex shrink-0 items-center justify-between gap-4 border-b border-ink/10 px-5 py-4">
        <h2 id={titleId} className="min-w-0 text-xl font-semibold break-words">
          {title}
        </h2>
        <button
          type="button"
          aria-label={closeLabel}
          disabled={busy}
          onClick={() => onCloseRef.current()}
          className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-linen focus-visible:outline-2 focus-visible:outline-icon-accent disabled:cursor-not-allowed disabled:opacity-50"
        >
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
      </div>
      <div className="min-h-0 overflow-y-auto p-5">{children}</div>
    </dialog>,
    document.body,
  );
}
