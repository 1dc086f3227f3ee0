import { useId, type ReactNode } from "react";
import { X } from "lucide-react";
import { ErrorNotice, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { LeadModal } from "./LeadModal";

interface ActivityDialogFrameProps {
  kicker: string;
  heading: string;
  subheading?: string | null;
  closeLabel: string;
  cancelLabel: string;
  saving: boolean;
  error: string | null;
  onClose: () => void;
  onSave: () => void;
  /** Buttons before the cancel button. */
  extraActions?: ReactNode;
  children: ReactNode;
}

/**
 * The frame of the two activity dialogs: kicker and heading, a close button,
 * the message of the last failure and the buttons. While a request runs,
 * nothing closes it (Escape, the buttons, the mobile back button).
 */
export function ActivityDialogFrame(props: ActivityDialogFrameProps) {
  const { saving, onClose } = props;
  const headingId = useId();
  const close = () => {
    if (!saving) onClose();
  };
  useAndroidBackLayer(true, saving ? null : onClose);
  return (
    <LeadModal labelledBy={headingId} onEscape={saving ? null : onClose}>
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="text-xs font-semibold tracking-wide text-graphite uppercase">{props.kicker}</p>
          <h2 id={headingId} className="text-xl font-semibold break-words">
            {props.heading}
          </h2>
          {props.subheading && <p className="text-sm text-graphite">{props.subheading}</p>}
        </div>
        <button
          type="button"
          aria-label={props.closeLabel}
          disabled={saving}
          onClick={close}
          className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg hover:bg-ink/5"
        >
          <X aria-hidden="true" className="h-5 w-5" />
        </button>
      </div>
      <div className="mt-4 space-y-3">{props.children}</div>
      {props.error && (
        <div className="mt-4">
          <ErrorNotice>{props.error}</ErrorNotice>
        </div>
      )}
      <div className="mt-4 flex flex-wrap justify-end gap-2">
        {props.extraActions}
        <button type="button" className={secondaryButtonClass} disabled={saving} onClick={close}>
          {props.cancelLabel}
        </button>
        <button type="button" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={props.onSave}>
          {saving ? "Saving…" : "Save Activity"}
        </button>
      </div>
    </LeadModal>
  );
}
