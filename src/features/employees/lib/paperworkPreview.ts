/**
 * How a paperwork preview shows a file. The file comes from the service with
 * the session's token in this page's origin, so nothing it holds may run here:
 * plain text is shown as text, pictures only through an image element, a PDF
 * in a frame only as a new file typed from our own list, and anything else in
 * a frame that is granted nothing.
 */
import { isPaperworkMediaType } from "./paperworkRules";

export type PreviewKind = "text" | "image" | "pdf" | "sandboxed";

export function previewKind(mediaType: string): PreviewKind {
  if (mediaType === "text/plain") return "text";
  if (mediaType.startsWith("image/")) return "image";
  if (mediaType === "application/pdf") return "pdf";
  return "sandboxed";
}

const NEUTRAL_TYPE = "application/octet-stream";

/**
 * The file re-typed for the element that shows it. The type the answer carried
 * is never kept: a listed type comes from the list, anything else becomes
 * plain bytes (an image element still draws a picture, a frame runs nothing).
 */
export function previewFile(file: Blob, mediaType: string): Blob {
  const type = isPaperworkMediaType(mediaType) ? mediaType : NEUTRAL_TYPE;
  return new Blob([file], { type });
}
