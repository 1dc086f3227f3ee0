// The identity of one reviewed announcement form, so that the service can tell
// a repeated send of it from a new announcement.

type RandomSource = Pick<Crypto, "getRandomValues"> & { randomUUID?: () => string };

/**
 * A random (version 4) UUID: the runtime's own where it has one, else built
 * from `getRandomValues` (older web views lack `randomUUID` outside secure
 * contexts). Never from a predictable generator.
 */
export function newSubmissionId(source: RandomSource | undefined = globalThis.crypto): string {
  if (!source || typeof source.getRandomValues !== "function") throw new Error("No secure random source is available.");
  if (typeof source.randomUUID === "function") return source.randomUUID();
  const bytes = source.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40; // version 4
  bytes[8] = (bytes[8] & 0x3f) | 0x80; // RFC 4122 variant
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
