/**
 * The account's data export: the service builds a ZIP of the account's
 * business records, which arrives as raw bytes (never as JSON) and is checked
 * before anything is saved.
 */
import { apiRequest } from "@/lib/api";

export const EXPORT_MEDIA_TYPE = "application/zip";
/** The largest export the client accepts: 128 MiB. */
export const MAX_EXPORT_BYTES = 128 * 1024 * 1024;
/** A ZIP archive begins with a local file header. */
const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
export const INVALID_EXPORT_MESSAGE = "The server did not return a valid export ZIP. Please try again.";

async function startsWithZipSignature(blob: Blob): Promise<boolean> {
  const head = new Uint8Array(await blob.slice(0, ZIP_SIGNATURE.length).arrayBuffer());
  return head.length === ZIP_SIGNATURE.length && ZIP_SIGNATURE.every((byte, index) => head[index] === byte);
}

/** Whether the service's answer is an export the client may save. */
export async function isValidExport(blob: Blob | undefined): Promise<boolean> {
  if (!blob || blob.type !== EXPORT_MEDIA_TYPE || blob.size > MAX_EXPORT_BYTES) return false;
  return startsWithZipSignature(blob);
}

/** Asks the service for the export (once: a POST is never repeated) and answers the checked archive. */
export async function exportAccountData(): Promise<Blob> {
  const blob = await apiRequest("/settings/data-export", { method: "POST", responseType: "blob" });
  if (!(await isValidExport(blob))) throw new Error(INVALID_EXPORT_MESSAGE);
  return blob!;
}
