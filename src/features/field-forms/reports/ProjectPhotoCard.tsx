import { useEffect, useState } from "react";
import { errorText } from "@/lib/errorText";
import { saveBlobToDevice } from "@/lib/saveBlobToDevice";
import { secondaryButtonClass } from "@/components/form";
import { downloadPhoto, type ReportPhoto } from "../api/fieldFormsApi";
import { formatInstant } from "../lib/instants";
import { photoFileName } from "../lib/photoFiles";

/**
 * One photo of the gallery: fetched as a file, shown through an object URL, saved to the device on
 * request. Its time is shown in `timeZone` when given, so that it reads on the report's clock.
 */
export function ProjectPhotoCard({ photo, timeZone }: { photo: ReportPhoto; timeZone?: string }) {
  const [url, setUrl] = useState<string | null>(null);
  const [failed, setFailed] = useState(false);
  const [enlarged, setEnlarged] = useState(false);
  const [saveError, setSaveError] = useState("");

  useEffect(() => {
    let current = true;
    let objectUrl: string | null = null;
    setUrl(null);
    setFailed(false);
    downloadPhoto(photo.id).then(
      (file) => {
        if (!current) return;
        objectUrl = URL.createObjectURL(file);
        setUrl(objectUrl);
      },
      () => {
        if (current) setFailed(true);
      },
    );
    return () => {
      current = false;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [photo.id]);

  async function save() {
    setSaveError("");
    try {
      await saveBlobToDevice(await downloadPhoto(photo.id), photoFileName(photo), "Project photo");
    } catch (error) {
      setSaveError(errorText(error, "Unable to save photo."));
    }
  }

  return (
    <figure className="space-y-2 rounded-xl border border-ink/10 bg-surface p-2">
      {failed ? (
        <p className="text-sm text-graphite">Unable to load photo.</p>
      ) : url ? (
        <button
          type="button"
          className="block w-full"
          aria-label={enlarged ? "Shrink Project Photo" : "Enlarge Project Photo"}
          onClick={() => setEnlarged((value) => !value)}
        >
          <img
            src={url}
            alt={photo.caption || `Project photo from report ${photo.report_id}`}
            className={enlarged ? "h-auto w-full rounded-lg" : "h-40 w-full rounded-lg object-cover"}
          />
        </button>
      ) : (
        <div className="h-40 w-full animate-pulse rounded-lg bg-ink/5" />
      )}
      <figcaption className="space-y-1 text-sm">
        <p className="break-words whitespace-pre-wrap text-ink">
          {photo.caption || "Project photo"} · Report #{photo.report_id}
        </p>
        <p className="text-graphite">{formatInstant(photo.created_at, timeZone)}</p>
      </figcaption>
      <button type="button" className={secondaryButtonClass} onClick={() => void save()}>
        Save Photo
      </button>
      {saveError ? (
        <p role="alert" className="text-sm text-red-700">
          {saveError}
        </p>
      ) : null}
    </figure>
  );
}
