/**
 * How long one API request may take before it counts as a lost connection, by
 * what it carries: a hung service must end in a message the user sees, while a
 * file crossing a slow line still has the time it needs.
 */

/** An ordinary request: its whole answer, body included, within this. */
export const API_TIME_LIMIT_MS = 15_000;

/** A download: the answer must begin within this; the service may build the file first (the data export). */
export const API_DOWNLOAD_START_LIMIT_MS = 60_000;

/** A body larger than this carries a file up (a document, a logo, a photo) and earns more time. */
export const LARGE_BODY_BYTES = 256 * 1024;

/** The slowest upload rate allowed for: 64 KiB a second, about half a megabit. */
export const SLOW_UPLOAD_BYTES_PER_SECOND = 64 * 1024;

export interface RequestKind {
  /** The request body's length in bytes, 0 for none. */
  bodyBytes: number;
  /** A download (a Blob or the answer itself) rather than JSON. */
  download: boolean;
}

export interface TimeLimit {
  milliseconds: number;
  /** True when the limit ends as soon as the answer begins (its body then reads without one). */
  untilAnswerBegins: boolean;
}

export function requestTimeLimit({ bodyBytes, download }: RequestKind): TimeLimit {
  const upload = bodyBytes > LARGE_BODY_BYTES ? Math.ceil((bodyBytes / SLOW_UPLOAD_BYTES_PER_SECOND) * 1000) : 0;
  if (download) return { milliseconds: API_DOWNLOAD_START_LIMIT_MS + upload, untilAnswerBegins: true };
  return { milliseconds: API_TIME_LIMIT_MS + upload, untilAnswerBegins: false };
}

/**
 * About the length in bytes of a request body, 0 when unknown or absent. Text counts by its
 * characters: files travel as base64 text, where each is one byte.
 */
export function requestBodyBytes(body: BodyInit | null | undefined): number {
  if (body === undefined || body === null) return 0;
  if (typeof body === "string") return body.length;
  if (body instanceof Blob) return body.size;
  if (body instanceof ArrayBuffer || ArrayBuffer.isView(body)) return body.byteLength;
  return 0;
}
