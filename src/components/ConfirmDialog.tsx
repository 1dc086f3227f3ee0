import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Dialog, type DialogProps } from "./Dialog";
import { ErrorNotice } from "./form/notices";
import { dangerButtonClass, primaryButtonClass, secondaryButtonClass } from "./form/formStyles";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

export interface ConfirmDialogProps {
  /** The question, shown exactly as given. */
  question: ReactNode;
  title?: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  /** Styles the confirm button as a removal that cannot be taken back. */
  danger?: boolean;
  /** "alertdialog" for a warning before an action that cannot be undone. */
  role?: DialogProps["role"];
  /** While the confirmed action runs: both buttons are disabled and close requests are ignored. */
  busy?: boolean;
  /** Why the confirmed action failed, shown inside the dialog so the user can retry or cancel. */
  error?: ReactNode;
  onConfirm: () => void;
  onCancel: () => void;
}

/**
 * A modal yes/no question on `Dialog`. Open while rendered. Escape and the close
 * button answer no; the focus starts on the cancel button, so a stray Enter
 * never confirms.
 */
export function ConfirmDialog({
  question,
  title = "Confirm",
  confirmLabel = "Confirm",
  cancelLabel = "Cancel",
  danger = false,
  role,
  busy = false,
  error,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  const cancelRef = useRef<HTMLButtonElement>(null);
  // Runs after the dialog frame has opened itself (a child's effect runs first).
  useEffect(() => cancelRef.current?.focus(), []);

  return (
    <Dialog title={title} role={role} busy={busy} onClose={() => (busy ? undefined : onCancel())}>
      {error ? (
        <div>
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      ) : null}
      <p className="text-sm text-ink">{question}</p>
      <div className="mt-6 flex flex-wrap justify-end gap-2">
        <button ref={cancelRef} type="button" className={secondaryButtonClass + DISABLED} disabled={busy} onClick={onCancel}>
          {cancelLabel}
        </button>
        <button
          type="button"
          className={(danger ? dangerButtonClass : primaryButtonClass) + DISABLED}
          disabled={busy}
          onClick={onConfirm}
        >
          {confirmLabel}
        </button>
      </div>
    </Dialog>
  );
}

export type ConfirmOptions = Omit<ConfirmDialogProps, "question" | "busy" | "error" | "onConfirm" | "onCancel">;

interface PendingQuestion extends ConfirmOptions {
  question: ReactNode;
  answer: (yes: boolean) => void;
}

/**
 * Asks a yes/no question and waits for the answer:
 * `if (await confirm("Delete it?")) remove();`. Render `confirmation` where the
 * dialog belongs; it is null while nothing is asked. A question left open when
 * the component unmounts answers no.
 */
export function useConfirmation(): {
  confirm: (question: ReactNode, options?: ConfirmOptions) => Promise<boolean>;
  confirmation: ReactNode;
} {
  const [pending, setPending] = useState<PendingQuestion | null>(null);
  const pendingRef = useRef<PendingQuestion | null>(null);

  const confirm = useCallback((question: ReactNode, options: ConfirmOptions = {}) => {
    pendingRef.current?.answer(false);
    return new Promise<boolean>((resolve) => {
      const asked: PendingQuestion = {
        ...options,
        question,
        answer: (yes) => {
          if (pendingRef.current !== asked) return;
          pendingRef.current = null;
          setPending(null);
          resolve(yes);
        },
      };
      pendingRef.current = asked;
      setPending(asked);
    });
  }, []);

  useEffect(() => () => pendingRef.current?.answer(false), []);

  const confirmation = pending ? (
    <ConfirmDialog {...pending} onConfirm={() => pending.answer(true)} onCancel={() => pending.answer(false)} />
  ) : null;
  return { confirm, confirmation };
}
