/**
 * The account's data export: the service builds a ZIP of the account's
 * business records, which arrives as raw bytes (never as JSON) and is checked
 * before anything is saved.
 */
import { apiRequest } from "@/lib/api";
import { isDesktopShellRuntime } from "@/lib/runtime";
import { announcedBodyLength } from "@/lib/announcedBodyLength";

export const EXPORT_MEDIA_TYPE = "application/zip";
/** The largest export the client accepts: 128 MiB. */
export const MAX_EXPORT_BYTES = 128 * 1024 * 1024;
/** A ZIP archive begins with a local file header. */
const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
export const INVALID_EXPORT_MESSAGE = "The server did not return a valid export ZIP. Please try again.";

/**
 * A checked archive: a Blob, or inside the desktop shell its bytes in one buffer (there a Blob
 * would be a second copy of an archive of up to 128 MiB, kept by the web view's engine).
 */
export type ExportArchive = Blob | Uint8Array<ArrayBuffer>;

function beginsWithZipSignature(head: Uint8Array): boolean {
  return head.length >= ZIP_SIGNATURE.length && ZIP_SIGNATURE.every((byte, index) => head[index] === byte);
}

/** Whether the service's answer is an export the client may save. */
export async function isValidExport(blob: Blob | undefined): Promise<boolean> {
  if (!blob || blob.type !== EXPORT_MEDIA_TYPE || blob.size > MAX_EXPORT_BYTES) return false;
  return beginsWithZipSignature(new Uint8Array(await blob.slice(0, ZIP_SIGNATURE.length).arrayBuffer()));
}

/** The media type a Blob of the answer would carry. */
async function mediaTypeOf(response: Response): Promise<string> {
  return (await new Response(null, { headers: response.headers }).blob()).type;
}

/**
 * The body's bytes in one buffer, filled piece by piece as they arrive (sized by the announced
 * length when there is one), or null as soon as the body proves longer than an export can be or
 * than announced, or ends short of the announced length.
 */
async function readWhole(body: ReadableStream<Uint8Array>, announced: number | null): Promise<Uint8Array<ArrayBuffer> | null> {
  const limit = Math.min(announced ?? MAX_EXPORT_BYTES, MAX_EXPORT_BYTES);
  let buffer = new Uint8Array(announced ?? Math.min(1 << 20, limit));
  let filled = 0;
  const reader = body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (filled + value.length > limit) {
      await reader.cancel().catch(() => undefined);
      return null;
    }
    if (filled + value.length > buffer.length) {
      const grown = new Uint8Array(Math.min(limit, Math.max(buffer.length * 2, filled + value.length)));
      grown.set(buffer.subarray(0, filled));
      buffer = grown;
    }
    buffer.set(value, filled);
    filled += value.length;
  }
  if (announced !== null && filled !== announced) return null;
  return filled === buffer.length ? buffer : buffer.subarray(0, filled);
}

/** The checked archive's bytes from a successful answer, read without ever holding a second copy. */
async function archiveBytes(response: Response): Promise<Uint8Array<ArrayBuffer>> {
  const announced = announcedBodyLength((name) => response.headers.get(name));
  const { body } = response;
  // A wrong type or an announced size over the limit is refused before the body is read.
  if (!body || (await mediaTypeOf(response)) !== EXPORT_MEDIA_TYPE || (announced !== null && announced > MAX_EXPORT_BYTES)) {
    await body?.cancel().catch(() => undefined);
    throw new Error(INVALID_EXPORT_MESSAGE);
  }
  const bytes = await readWhole(body, announced);
  if (!bytes || !beginsWithZipSignature(bytes)) throw new Error(INVALID_EXPORT_MESSAGE);
  return bytes;
}

/** Asks the service for the export (once: a POST is never repeated) and answers the checked archive. */
export async function exportAccountData(): Promise<ExportArchive> {
  if (isDesktopShellRuntime()) {
    return archiveBytes(await apiRequest("/settings/data-export", { method: "POST", responseType: "response" }));
  }
  const blob = await apiRequest("/settings/data-export", { method: "POST", responseType: "blob" });
  if (!(await isValidExport(blob))) throw new Error(INVALID_EXPORT_MESSAGE);
  return blob!;
}
