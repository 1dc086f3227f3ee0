// What an uploaded paperwork file may be: its data URL read into bytes, and
// the bytes checked against the media type the upload declares, so a stored
// file is always what its type says. The checks are the company documents'.
import { DOCUMENT_MEDIA_TYPES, MAX_DOCUMENT_BYTES, contentMatches } from "../../shared/documentFiles.mjs";

const DATA_URL = /^data:([a-z]+\/[a-z0-9.+-]+);base64,([A-Za-z0-9+/]*={0,2})$/;

/** `{mediaType, bytes}` of a Base64 data URL, or null when it is not one. */
export function readDataUrl(text) {
  const match = DATA_URL.exec(text);
  if (!match || match[2].length % 4 !== 0) return null;
  return { mediaType: match[1], bytes: Buffer.from(match[2], "base64") };
}

/**
 * The problem with an uploaded data URL as the sentence the client shows, or
 * null when it is acceptable: a known type, 1 to 5 MB of bytes that match it.
 */
export function paperworkFileProblem(upload) {
  if (upload === null) return "The file must be sent as a Base64 data URL.";
  if (!DOCUMENT_MEDIA_TYPES.includes(upload.mediaType)) return "Choose a PDF, text, PNG or JPEG file.";
  if (upload.bytes.length < 1 || upload.bytes.length > MAX_DOCUMENT_BYTES) return "Choose a file between 1 byte and 5 MB.";
  if (!contentMatches(upload.mediaType, upload.bytes)) return "The file’s contents do not match its type.";
  return null;
}
