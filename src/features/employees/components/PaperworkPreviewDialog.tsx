import { Dialog } from "@/components/Dialog";
import { ErrorNotice, primaryButtonClass } from "@/components/form";
import type { PaperworkPreview } from "../hooks/usePaperworkPreview";
import { previewKind } from "../lib/paperworkPreview";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";
const VIEW_HEIGHT = { maxHeight: "65vh" };
const FRAME_HEIGHT = { height: "65vh" };

export const PDF_NOTE = "If your browser cannot display this PDF, use Download to open it.";

interface PreviewDialogProps {
  preview: PaperworkPreview;
  downloading: boolean;
  error: string | null;
  onDownload: () => void;
  onClose: () => void;
}

/** The file's own view; which element shows it follows from the stored type alone. */
function PreviewBody({ preview }: { preview: PaperworkPreview }) {
  const { document, url, text } = preview;
  switch (previewKind(document.media_type)) {
    case "text":
      return (
        <pre
          style={VIEW_HEIGHT}
          className="overflow-auto rounded-lg bg-linen p-3 text-sm break-words whitespace-pre-wrap text-ink"
        >
          {text}
        </pre>
      );
    case "image":
      return <img src={url} alt={document.filename} style={VIEW_HEIGHT} className="mx-auto block max-w-full object-contain" />;
    case "pdf":
      return (
        <div className="space-y-3">
          <p className="text-sm text-graphite">{PDF_NOTE}</p>
          <iframe src={url} title={document.filename} style={FRAME_HEIGHT} className="w-full rounded-lg border border-ink/10" />
        </div>
      );
    default:
      return (
        <iframe
          src={url}
          title={document.filename}
          sandbox=""
          style={FRAME_HEIGHT}
          className="w-full rounded-lg border border-ink/10"
        />
      );
  }
}

/** The preview of one document, titled with its file name; Escape closes it even while a download runs. */
export function PaperworkPreviewDialog({ preview, downloading, error, onDownload, onClose }: PreviewDialogProps) {
  return (
    <Dialog title={preview.document.filename} busy={downloading} onClose={onClose} wide>
      <div className="space-y-4">
        <PreviewBody preview={preview} />
        {error ? <ErrorNotice>{error}</ErrorNotice> : null}
        <div className="flex justify-end">
          <button type="button" className={primaryButtonClass + DISABLED} disabled={downloading} onClick={onDownload}>
            Download
          </button>
        </div>
      </div>
    </Dialog>
  );
}
