// The small rules the documents list shares: which types the viewer shows,
// and the folder-and-size line under each document's title.
import type { Document, DocumentFolder } from "../api/documentsApi";

const VIEWABLE_MEDIA_TYPES: readonly string[] = ["application/pdf", "image/png", "image/jpeg", "text/plain"];

export function isViewableMediaType(mediaType: string): boolean {
  return VIEWABLE_MEDIA_TYPES.includes(mediaType);
}

/** "Unfiled" without a folder, the folder's name from the list, or "Folder" when the list does not hold it. */
export function folderLabelOf(document: Pick<Document, "folder_id">, folders: readonly DocumentFolder[] | undefined): string {
  if (document.folder_id === null) return "Unfiled";
  return folders?.find((folder) => folder.id === document.folder_id)?.name ?? "Folder";
}

export function formatDocumentSize(sizeBytes: number): string {
  if (sizeBytes < 1024) return `${sizeBytes} bytes`;
  if (sizeBytes < 1024 * 1024) return `${Math.ceil(sizeBytes / 1024)} KB`;
  return `${(sizeBytes / (1024 * 1024)).toFixed(1)} MB`;
}

export function formatDocumentMeta(document: Pick<Document, "size_bytes">, folderLabel: string): string {
  return `${folderLabel} · ${formatDocumentSize(document.size_bytes)}`;
}
