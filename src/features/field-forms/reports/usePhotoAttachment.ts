import { useRef, useState } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import { fieldFormWrites, type PendingPhoto } from "../api/fieldFormWrites";
import type { FieldReport } from "../api/fieldFormsApi";

export const PHOTO_KEPT = "Your photo is still here. Retry when connected.";

export interface EditorActivity {
  /** The editor saves its answers: no photo is picked or attached meanwhile. */
  saving: boolean;
  /** An attachment starts: the editor's earlier texts go. */
  onStart(): void;
  onAttached(): void;
}

/** Picking, attaching, retrying and discarding the editor's pending photo. */
export function usePhotoAttachment(report: FieldReport, locked: boolean, editor: EditorActivity) {
  const [pending, setPendingState] = useState<PendingPhoto | null>(null);
  // Read by a retry and by the attachment a pick starts before the page draws again.
  const pendingRef = useRef<PendingPhoto | null>(null);
  const [caption, setCaption] = useState("");
  const attachment = useResourceWrite(fieldFormWrites.attachPhoto, {
    onSuccess: () => {
      setPending(null);
      setCaption("");
      editor.onAttached();
    },
  });
  const blocked = attachment.isPending || editor.saving || locked;

  const setPending = (photo: PendingPhoto | null) => {
    pendingRef.current = photo;
    setPendingState(photo);
  };

  function attach() {
    const photo = pendingRef.current;
    if (!photo || blocked) return;
    editor.onStart();
    void attachment.run({ report, photo });
  }

  function pick(file: File | undefined) {
    if (!file || blocked) return;
    setPending({ file, caption, requestKey: crypto.randomUUID() });
    attach();
  }

  function discard() {
    setPending(null);
    attachment.clearError();
  }

  return {
    pending,
    caption,
    setCaption,
    pick,
    retry: attach,
    discard,
    attaching: attachment.isPending,
    error: attachment.error && `${attachment.error} ${PHOTO_KEPT}`,
    clearError: attachment.clearError,
  };
}
