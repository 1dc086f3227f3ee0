// A document's file name is chosen by whoever uploaded it and becomes the
// default name of the save dialog or a download link: only a plain base name
// may get that far.

export const FALLBACK_FILE_NAME = "document";
// Control characters, and characters no file system accepts in a name.
// eslint-disable-next-line no-control-regex -- control characters are what this removes
const UNSAFE_CHARACTERS = /[\u0000-\u001f\u007f<>:"|?*]/g;

/**
 * The last path segment without control or reserved characters, ".." runs,
 * leading or trailing dots and blanks; `fallback` when nothing is left.
 */
export function safeFileName(name: string | null | undefined, fallback = FALLBACK_FILE_NAME): string {
  const base =
    (name ?? "")
      .split(/[/\\]/)
      .filter((part) => part.trim() !== "")
      .at(-1) ?? "";
  const cleaned = base
    .replace(UNSAFE_CHARACTERS, "")
    .replace(/\.{2,}/g, ".")
    .replace(/^[\s.]+|[\s.]+$/g, "")
    .slice(0, 255);
  return cleaned === "" ? fallback : cleaned;
}
