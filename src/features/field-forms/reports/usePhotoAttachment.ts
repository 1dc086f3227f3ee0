import { useRef, useState, type MutableRefObject } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { attachPhoto, storeAttachedPhoto, type FieldReport } from "../api/fieldFormsApi";
import { preparePhoto } from "../lib/preparePhoto";

/** A photo chosen and not yet attached: one request key and one prepared upload for every retry. */
export interface PendingPhoto {
  file: File;
  caption: string;
  requestKey: string;
  fileUrl?: string;
}

export const PHOTO_KEPT = "Your photo is still here. Retry when connected.";

export interface EditorActivity {
  /** Set at once, before any waiting, so that two quick picks cannot start two uploads. */
  attaching: MutableRefObject<boolean>;
  busy: MutableRefObject<boolean>;
  setBusy(value: boolean): void;
  setError(text: string): void;
  setStatus(text: string): void;
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** Picking, attaching, retrying and discarding the editor's pending photo. */
export function usePhotoAttachment(report: FieldReport, locked: boolean, activity: EditorActivity) {
  const queryClient = useQueryClient();
  const [pending, setPendingState] = useState<PendingPhoto | null>(null);
  const pendingRef = useRef<PendingPhoto | null>(null);
  const [caption, setCaption] = useState("");

  const setPending = (photo: PendingPhoto | null) => {
    pendingRef.current = photo;
    setPendingState(photo);
  };

  async function attach() {
    const photo = pendingRef.current;
    if (!photo || activity.attaching.current || activity.busy.current || locked) return;
    activity.attaching.current = true;
    activity.setBusy(true);
    activity.setError("");
    activity.setStatus("");
    try {
      if (!photo.fileUrl) {
        photo.fileUrl = await preparePhoto(photo.file);
        setPending({ ...photo });
      }
      const attached = await attachPhoto(report.id, {
        file_url: photo.fileUrl,
        caption: photo.caption,
        request_key: photo.requestKey,
      });
      setPending(null);
      setCaption("");
      activity.setStatus("Photo attached to this report.");
      void storeAttachedPhoto(queryClient, attached, report.project_id, report.id);
    } catch (error) {
      activity.setError(`${messageOf(error, "Photo attachment failed.")} ${PHOTO_KEPT}`);
    } finally {
      activity.attaching.current = false;
      activity.setBusy(false);
    }
  }

  function pick(file: File | undefined) {
    if (!file || activity.busy.current || activity.attaching.current || locked) return;
    setPending({ file, caption, requestKey: crypto.randomUUID() });
    void attach();
  }

  function discard() {
    setPending(null);
    activity.setError("");
  }

  return { pending, caption, setCaption, pick, retry: () => void attach(), discard };
}
