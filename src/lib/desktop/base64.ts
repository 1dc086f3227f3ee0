/**
 * Base64 for byte payloads that cross the desktop command bridge (request and
 * response bodies, written files). Linear in the size of the data: large
 * payloads are converted in slices, never by growing one string byte by byte.
 */

const SLICE = 0x8000;

type Base64Uint8ArrayStatic = { fromBase64?: (text: string) => Uint8Array };
type Base64Uint8Array = Uint8Array & { toBase64?: () => string };

export function bytesToBase64(bytes: Uint8Array): string {
  const native = (bytes as Base64Uint8Array).toBase64;
  if (typeof native === "function") return native.call(bytes);
  const parts: string[] = [];
  for (let offset = 0; offset < bytes.length; offset += SLICE) {
    const slice = bytes.subarray(offset, Math.min(offset + SLICE, bytes.length));
    parts.push(String.fromCharCode.apply(null, slice as unknown as number[]));
  }
  return btoa(parts.join(""));
}

export function base64ToBytes(text: string): Uint8Array {
  const native = (Uint8Array as unknown as Base64Uint8ArrayStatic).fromBase64;
  if (typeof native === "function") return native(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
