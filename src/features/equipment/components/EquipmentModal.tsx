/**
 * The frame of the equipment page's own dialogs: a modal over a dimmed window,
 * labelled by its title and described by its text. It closes only through its
 * buttons (never Escape or a press outside); the mobile back gesture acts as
 * the cancelling button, or is swallowed while the dialog's action runs.
 */
import { useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useModalDialog } from "@/components/useModalDialog";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";

interface EquipmentModalProps {
  role: "dialog" | "alertdialog";
  title: string;
  text?: ReactNode;
  /** What the back gesture does: the cancelling button's action, or null while the action runs. */
  onBack: (() => void) | null;
  children: ReactNode;
}

export function EquipmentModal({ role, title, text, onBack, children }: EquipmentModalProps) {
  const dialogRef = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  const textId = useId();
  useModalDialog(dialogRef, null);
  useAndroidBackLayer(true, onBack);
  return createPortal(
    <dialog
      ref={dialogRef}
      role={role}
      aria-modal="true"
      aria-labelledby={titleId}
      aria-describedby={text ? textId : undefined}
      className="fixed inset-0 m-auto max-h-[90dvh] w-[calc(100vw-2rem)] max-w-lg flex-col gap-4 overflow-y-auto rounded-xl border border-ink/10 bg-surface p-5 text-ink shadow-2xl backdrop:bg-black/50 open:flex"
    >
      <h2 id={titleId} className="text-xl font-semibold break-words">
        {title}
      </h2>
      {text ? (
        <p id={textId} className="text-sm text-ink">
          {text}
        </p>
      ) : null}
      {children}
    </dialog>,
    document.body,
  );
}
