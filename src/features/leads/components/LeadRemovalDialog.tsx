import { useEffect, useId, useRef, type ReactNode } from "react";
import { ErrorNotice, secondaryButtonClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { LeadModal } from "./LeadModal";

interface LeadRemovalDialogProps {
  heading: string;
  icon: ReactNode;
  texts: string[];
  busy: boolean;
  error: string | null;
  confirmLabel: string;
  busyLabel: string;
  confirmClass: string;
  onCancel: () => void;
  onConfirm: () => void;
}

/**
 * The question before a lead leaves the active pipeline for good or for the
 * archive. Only its buttons answer (never Escape); while the request runs both
 * are disabled and the mobile back button is swallowed.
 */
export function LeadRemovalDialog({
  heading,
  icon,
  texts,
  busy,
  error,
  confirmLabel,
  busyLabel,
  confirmClass,
  onCancel,
  onConfirm,
}: LeadRemovalDialogProps) {
  const headingId = useId();
  const cancelRef = useRef<HTMLButtonElement>(null);
  useEffect(() => cancelRef.current?.focus(), []);
  useAndroidBackLayer(true, busy ? null : onCancel);
  return (
    <LeadModal labelledBy={headingId} role="alertdialog" onEscape={null}>
      <div className="flex items-start gap-3">
        {icon}
        <div className="min-w-0 space-y-2">
          <h2 id={headingId} className="text-xl font-semibold break-words">
            {heading}
          </h2>
          {texts.map((text) => (
            <p key={text} className="text-sm text-ink">
              {text}
            </p>
          ))}
        </div>
      </div>
      {error && (
        <div className="mt-4">
          <ErrorNotice>{error}</ErrorNotice>
        </div>
      )}
      <div className="mt-6 flex justify-end gap-2">
        <button
          ref={cancelRef}
          type="button"
          className={secondaryButtonClass}
          disabled={busy}
          onClick={() => (busy ? undefined : onCancel())}
        >
          Cancel
        </button>
        <button
          type="button"
          className={`${confirmClass} disabled:opacity-60`}
          disabled={busy}
          onClick={() => (busy ? undefined : onConfirm())}
        >
          {busy ? busyLabel : confirmLabel}
        </button>
      </div>
    </LeadModal>
  );
}
