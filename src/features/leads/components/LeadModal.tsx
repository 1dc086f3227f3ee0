/**
 * The modal frame of the leads page's dialogs: a platform modal dialog, open
 * while rendered, labelled by the heading the caller names. Escape is handed
 * to `onEscape`; with null it does nothing (dialogs that only close through
 * their buttons, or while a request runs).
 */
import { useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useModalDialog } from "@/components/useModalDialog";

interface LeadModalProps {
  labelledBy: string;
  role?: "dialog" | "alertdialog";
  onEscape: (() => void) | null;
  children: ReactNode;
}

export function LeadModal({ labelledBy, role = "dialog", onEscape, children }: LeadModalProps) {
  const dialogRef = useRef<HTMLDialogElement>(null);
  useModalDialog(dialogRef, onEscape);
  return createPortal(
    <dialog
      ref={dialogRef}
      role={role}
      aria-labelledby={labelledBy}
      className="fixed inset-0 m-auto max-h-[90dvh] w-[calc(100vw-2rem)] max-w-2xl flex-col overflow-y-auto rounded-xl border border-ink/10 bg-surface p-5 text-ink shadow-2xl backdrop:bg-black/50 open:flex"
    >
      {children}
    </dialog>,
    document.body,
  );
}
