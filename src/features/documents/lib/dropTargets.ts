// Where a dragged document or dropped file lands: elements marked with
// `data-document-drop-target` name a folder id, or "unfiled" for out of any folder.
import { errorText } from "@/lib/errorText";

export const DROP_TARGET_ATTRIBUTE = "data-document-drop-target";
export const UNFILED_TARGET = "unfiled";

const DECIMAL_ID = /^[1-9][0-9]*$/;

/** A dropped document's id: a positive decimal integer without leading zeros, else null. */
export function parseDroppedDocumentId(text: string | null | undefined): number | null {
  return text && DECIMAL_ID.test(text) ? Number(text) : null;
}

/** The attribute value for a folder id, or null for out of any folder. */
export const dropTargetValue = (folderId: number | null) => (folderId === null ? UNFILED_TARGET : String(folderId));

/**
 * The folder a target value names: null for "unfiled", the id of a folder in
 * the list, or undefined (no target) for anything else.
 */
export function resolveDropTarget(value: string | null | undefined, folderIds: readonly number[]): number | null | undefined {
  if (value === UNFILED_TARGET) return null;
  const id = parseDroppedDocumentId(value);
  return id !== null && folderIds.includes(id) ? id : undefined;
}

/** The batch's closing texts: every file stored, or the first failure and how many went before it. */
export function dropUploadOutcome(count: number, failure?: string): { status: string; error: string } {
  if (failure === undefined) return { status: `${count} ${count === 1 ? "file" : "files"} uploaded.`, error: "" };
  return { status: "", error: count > 0 ? `${failure} ${count} files were uploaded before this error.` : failure };
}

/** Uploads dropped files one after another; the first failure ends the batch. Answers the closing texts. */
export async function runDropUpload(
  files: readonly File[],
  upload: (file: File) => Promise<unknown>,
): Promise<{ status: string; error: string }> {
  let count = 0;
  for (const file of files) {
    try {
      await upload(file);
    } catch (error) {
      return dropUploadOutcome(count, errorText(error, "Upload failed."));
    }
    count += 1;
  }
  return dropUploadOutcome(count);
}
