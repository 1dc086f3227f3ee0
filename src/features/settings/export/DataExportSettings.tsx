import { useRef, useState } from "react";
import { ErrorNotice, Notice } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { isMobileShellRuntime } from "@/lib/runtime";
import { DEFAULT_SAVE_FILE_NAME, DEFAULT_SAVE_TITLE, saveBlobToDevice, type SaveBlobResult } from "@/lib/saveBlobToDevice";
import { settingsPrimaryButtonClass } from "../components/settingsStyles";
import { exportAccountData, type ExportArchive } from "./exportAccountData";

const FALLBACK_FAILURE = "Your export could not be downloaded. Please try again.";

const RESULT_TEXT: Record<SaveBlobResult, string> = {
  saved: "Your export was saved.",
  "download-started": "Download started. Check your browser downloads.",
  cancelled: "Save cancelled. You can try saving again.",
  "share-opened": "Use the share sheet to save the ZIP to Files or another destination.",
};

/** The owner's export: the service builds the archive, the device saves it; a cancelled save keeps it for the next try. */
export function DataExportSettings() {
  // Kept here, not by a write: the export is a read of the service and a save on the device.
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState("");
  const [error, setError] = useState("");
  // Kept for another save after a cancelled dialog, so the service is not asked to build it again.
  const [held, setHeld] = useState<ExportArchive | null>(null);
  // Set synchronously, so a second click before the next render does nothing.
  const running = useRef(false);

  const run = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError("");
    setStatus(held ? "Preparing to save…" : "Generating your export…");
    let archive = held;
    try {
      if (!archive) {
        archive = await exportAccountData();
        setHeld(archive);
      }
      const result = await saveBlobToDevice(archive, DEFAULT_SAVE_FILE_NAME, DEFAULT_SAVE_TITLE);
      setStatus(RESULT_TEXT[result]);
      if (result !== "cancelled") setHeld(null);
    } catch (failure) {
      setStatus("");
      setError(errorText(failure, FALLBACK_FAILURE));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return (
    <div className="space-y-3 text-sm">
      <p className="text-ink">
        Download your account’s business records as CSV and JSON in a ZIP, including safely available embedded uploads. External
        file links are preserved; the ZIP explains any files not included.
      </p>
      {isMobileShellRuntime() ? <p className="text-graphite">Choose a destination in the share sheet to save your ZIP.</p> : null}
      <button type="button" disabled={busy} onClick={run} className={settingsPrimaryButtonClass}>
        {busy ? "Exporting…" : held ? "Save Export Again" : "Export Your Data"}
      </button>
      {status ? <Notice>{status}</Notice> : null}
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
    </div>
  );
}
