/**
 * The length of the body an answer's headers announce, when they announce one:
 * `Content-Length` of whole digits, and no content encoding (an encoded body's
 * length is the encoded one, and what is read is decoded: unknown).
 */
export function announcedBodyLength(header: (name: string) => string | null | undefined): number | null {
  const encoding = header("content-encoding")?.trim().toLowerCase();
  if (encoding && encoding !== "identity") return null;
  const value = header("content-length")?.trim();
  return value !== undefined && /^\d+$/.test(value) ? Number(value) : null;
}
