/** The update dialog: what is new, the restart warning, and the install's progress. */
import { Download, RefreshCw, ShieldCheck, X } from "lucide-react";
import { primaryButtonClass, secondaryButtonClass } from "@/components/form";
import type { AvailableUpdate } from "./updateFacility";
import type { UpdateStage } from "@/components/nativeUpdater";
import { releaseNoteLines } from "./updateText";

export interface UpdateDialogProps {
  update: AvailableUpdate;
  stage: UpdateStage;
  statusMessage: string | null;
  progress: number;
  confirming: boolean;
  onConfirm: (confirming: boolean) => void;
  onInstall: () => void;
  onDismiss: () => void;
}

export function UpdateDialog({
  update,
  stage,
  statusMessage,
  progress,
  confirming,
  onConfirm,
  onInstall,
  onDismiss,
}: UpdateDialogProps) {
  const closable = stage === "ready" || stage === "error";
  const working = stage === "downloading" || stage === "installing" || stage === "restarting";
  return (
    <div className="fixed inset-0 z-[130] grid place-items-center bg-black/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="native-update-title"
        className="w-full max-w-lg rounded-xl bg-white p-6 text-ink shadow-shell ring-1 ring-ink/5"
      >
        <div className="flex items-start gap-4">
          <span className="grid h-11 w-11 shrink-0 place-items-center rounded-lg bg-auth-panel text-auth-panel-foreground">
            <Download size={20} aria-hidden="true" />
          </span>
          <div className="min-w-0 flex-1">
            <p className="text-xs font-semibold uppercase tracking-[0.18em] text-graphite/60">Secure update</p>
            <h2 id="native-update-title" className="mt-1 text-xl font-semibold">
              VELMORA {update.version} is available
            </h2>
            <p className="mt-1 text-sm text-graphite/70">Current version: {update.currentVersion}</p>
          </div>
          {closable && (
            <button
              type="button"
              aria-label="Close update dialog"
              onClick={onDismiss}
              className="rounded-lg p-2 text-graphite/60 hover:bg-ink/5"
            >
              <X size={18} aria-hidden="true" />
            </button>
          )}
        </div>

        <section className="mt-5 rounded-lg bg-linen p-4">
          <h3 className="text-sm font-semibold">What’s new</h3>
          <ul className="mt-2 space-y-1 text-sm">
            {releaseNoteLines(update.body).map((line, index) => (
              <li key={index} className="flex gap-2">
                <span aria-hidden="true">•</span>
                <span>{line}</span>
              </li>
            ))}
          </ul>
        </section>

        {working && (
          <div className="mt-5">
            <div
              role="progressbar"
              aria-label="Update progress"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={progress}
              className="h-2 overflow-hidden rounded-full bg-ink/10"
            >
              <div className="h-full bg-pine transition-all" style={{ width: `${progress}%` }} />
            </div>
            {statusMessage && <p className="mt-2 text-sm text-graphite/70">{statusMessage}</p>}
          </div>
        )}

        {stage === "error" && statusMessage && (
          <p role="alert" className="mt-5 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
            {statusMessage}
          </p>
        )}

        {confirming && (
          <div className="mt-5 rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm text-amber-900">
            <p className="font-semibold">VELMORA will restart after installation.</p>
            <p className="mt-1">
              Save any open forms or notes before continuing. The update will not silently close the application.
            </p>
          </div>
        )}

        <div className="mt-6 flex justify-end gap-3">
          {stage === "ready" && !confirming && (
            <>
              <button type="button" className={secondaryButtonClass} onClick={onDismiss}>
                Later
              </button>
              <button type="button" className={primaryButtonClass} onClick={() => onConfirm(true)}>
                <ShieldCheck size={16} aria-hidden="true" />
                Update Now
              </button>
            </>
          )}
          {stage === "ready" && confirming && (
            <>
              <button type="button" className={secondaryButtonClass} onClick={() => onConfirm(false)}>
                Not Yet
              </button>
              <button type="button" className={primaryButtonClass} onClick={onInstall}>
                <RefreshCw size={16} aria-hidden="true" />
                Save Work and Continue
              </button>
            </>
          )}
          {stage === "error" && (
            <>
              <button type="button" className={secondaryButtonClass} onClick={onDismiss}>
                Close
              </button>
              <button type="button" className={primaryButtonClass} onClick={onInstall}>
                Try Again
              </button>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
