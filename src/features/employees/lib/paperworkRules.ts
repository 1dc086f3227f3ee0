/** What the paperwork list accepts and how it pages. */
import { PAPERWORK_PAGE_SIZE } from "../api/employeeRecordApi";

export const PAPERWORK_MEDIA_TYPES = ["application/pdf", "text/plain", "image/png", "image/jpeg"] as const;
export type PaperworkMediaType = (typeof PAPERWORK_MEDIA_TYPES)[number];
/** The file picker's choices: the four types and their usual extensions. */
export const PAPERWORK_ACCEPT = ".pdf,.txt,.png,.jpg,.jpeg,application/pdf,text/plain,image/png,image/jpeg";
export const MAX_PAPERWORK_BYTES = 5 * 1024 * 1024;

export const FILE_SIZE_MESSAGE = "Choose a file between 1 byte and 5 MB.";
export const FILE_TYPE_MESSAGE = "Choose a PDF, text, PNG or JPEG file.";
export const FILE_READ_MESSAGE = "Unable to read file.";

export function isPaperworkMediaType(type: string): type is PaperworkMediaType {
  return (PAPERWORK_MEDIA_TYPES as readonly string[]).includes(type);
}

/** Why a chosen file cannot be uploaded, or null; the size is tested before the type. */
export function paperworkFileProblem(file: { size: number; type: string }): string | null {
  if (file.size < 1 || file.size > MAX_PAPERWORK_BYTES) return FILE_SIZE_MESSAGE;
  if (!isPaperworkMediaType(file.type)) return FILE_TYPE_MESSAGE;
  return null;
}

/** The size the list shows: whole kilobytes, rounded up. */
export const sizeInKb = (sizeBytes: number) => Math.ceil(sizeBytes / 1024);

export interface PagerView {
  shown: boolean;
  previousDisabled: boolean;
  nextDisabled: boolean;
}

/** A full page may have a next one; the pager shows once there is somewhere to go. */
export function pagerView(page: number, entries: number, loading: boolean): PagerView {
  const full = entries === PAPERWORK_PAGE_SIZE;
  return { shown: page > 0 || full, previousDisabled: page === 0 || loading, nextDisabled: !full || loading };
}

/** The page to show after deleting an entry of `page`, which held `entries` before. */
export const pageAfterDelete = (page: number, entries: number) => (page > 0 && entries === 1 ? page - 1 : page);

/** The whole file as a data URL, "data:<type>;base64,<Base64>". */
export function readFileAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(new Error(FILE_READ_MESSAGE));
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error(FILE_READ_MESSAGE)));
    reader.readAsDataURL(file);
  });
}
