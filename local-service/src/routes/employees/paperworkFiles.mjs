// What an uploaded paperwork file may be: its data URL read into bytes, and the
// bytes checked against the media type the upload declares, so a stored file
// is always what its type says (a PDF, a PNG, a JPEG or UTF-8 text).
import { deflateSync } from "node:zlib";

export const PAPERWORK_MEDIA_TYPES = ["application/pdf", "text/plain", "image/png", "image/jpeg"];
export const MAX_PAPERWORK_BYTES = 5 * 1024 * 1024;

const DATA_URL = /^data:([a-z]+\/[a-z0-9.+-]+);base64,([A-Za-z0-9+/]*={0,2})$/;
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const utf8 = new TextDecoder("utf-8", { fatal: true });

/** `{mediaType, bytes}` of a Base64 data URL, or null when it is not one. */
export function readDataUrl(text) {
  const match = DATA_URL.exec(text);
  if (!match || match[2].length % 4 !== 0) return null;
  return { mediaType: match[1], bytes: Buffer.from(match[2], "base64") };
}

function isUtf8(bytes) {
  try {
    utf8.decode(bytes);
    return true;
  } catch {
    return false;
  }
}

/** True when the bytes hold what the media type announces. */
export function bytesMatchType(bytes, mediaType) {
  switch (mediaType) {
    case "application/pdf":
      return bytes.subarray(0, 5).toString("latin1") === "%PDF-";
    case "image/png":
      return bytes.length > PNG_SIGNATURE.length && bytes.subarray(0, PNG_SIGNATURE.length).equals(PNG_SIGNATURE);
    case "image/jpeg":
      return bytes.length > 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff;
    case "text/plain":
      return isUtf8(bytes);
    default:
      return false;
  }
}

/**
 * The problem with an uploaded data URL as the sentence the client shows, or
 * null when it is acceptable: a known type, 1 to 5 MB of bytes that match it.
 */
export function paperworkFileProblem(upload) {
  if (upload === null) return "The file must be sent as a Base64 data URL.";
  if (!PAPERWORK_MEDIA_TYPES.includes(upload.mediaType)) return "Choose a PDF, text, PNG or JPEG file.";
  if (upload.bytes.length < 1 || upload.bytes.length > MAX_PAPERWORK_BYTES) return "Choose a file between 1 byte and 5 MB.";
  if (!bytesMatchType(upload.bytes, upload.mediaType)) return "The file’s contents do not match its type.";
  return null;
}

// Seed files, small but real, so a preview shows them as they are.

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A PNG of `width` × `height` in one colour ([r, g, b]). */
export function solidPng(width, height, [r, g, b]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = [0, ...Array.from({ length: width }, () => [r, g, b]).flat()];
  const pixels = Buffer.from(Array.from({ length: height }, () => row).flat());
  return Buffer.concat([PNG_SIGNATURE, pngChunk("IHDR", header), pngChunk("IDAT", deflateSync(pixels)), pngChunk("IEND", Buffer.alloc(0))]);
}

/** A one-page PDF showing one line of text. */
export function textPdf(line) {
  const safe = line.replace(/[\\()]/g, (character) => `\\${character}`);
  const stream = `BT /F1 18 Tf 72 720 Td (${safe}) Tj ET`;
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let text = "%PDF-1.4\n";
  const offsets = objects.map((body, index) => {
    const offset = text.length;
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const table = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${offsets.map((offset) => `${String(offset).padStart(10, "0")} 00000 n \n`).join("")}`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${table}\n%%EOF\n`;
  return Buffer.from(text, "latin1");
}
