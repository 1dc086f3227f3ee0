import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { X } from "lucide-react";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";

export interface ConsoleDialogProps {
  title: ReactNode;
  eyebrow: ReactNode;
  onClose: () => void;
  /** While true the mobile back gesture is swallowed; the close button still calls onClose. */
  blocked?: boolean;
  /** Disables the close button (while an action runs that the dialog must see to its end). */
  closeDisabled?: boolean;
  /** Shows the eyebrow in the danger colour (irreversible actions). */
  danger?: boolean;
  /** "alertdialog" for a question before an irreversible action. */
  role?: "dialog" | "alertdialog";
  children?: ReactNode;
}

/**
 * The console's modal frame: a dimmed backdrop and a centred panel that
 * scrolls once it is taller than nine tenths of the window.
 */
export function ConsoleDialog({
  title,
  eyebrow,
  onClose,
  blocked = false,
  closeDisabled = false,
  danger = false,
  role = "dialog",
  children,
}: ConsoleDialogProps) {
  const titleId = useId();
  const panelRef = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  useAndroidBackLayer(true, blocked ? null : () => onCloseRef.current());

  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    panelRef.current?.focus();
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, []);

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4">
      <div
        ref={panelRef}
        role={role}
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key !== "Escape" || closeDisabled) return;
          event.stopPropagation();
          onCloseRef.current();
        }}
        className="max-h-[90vh] w-full max-w-2xl overflow-y-auto rounded-xl border border-ink/10 bg-surface text-ink shadow-2xl outline-none"
      >
        <div className="flex items-start justify-between gap-4 border-b border-ink/10 px-5 py-4">
          <div className="min-w-0">
            <p className={`text-xs font-semibold tracking-wider uppercase ${danger ? "text-danger" : "text-graphite"}`}>
              {eyebrow}
            </p>
            <h2 id={titleId} className="mt-1 text-xl font-semibold break-words">
              {title}
            </h2>
          </div>
          <button
            type="button"
            aria-label="Close"
            disabled={closeDisabled}
            onClick={() => onCloseRef.current()}
            className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-linen focus-visible:outline-2 focus-visible:outline-icon-accent"
          >
            <X aria-hidden="true" className="h-5 w-5" />
          </button>
        </div>
        <div className="px-5 py-4">{children}</div>
      </div>
    </div>,
    document.body,
  );
}
