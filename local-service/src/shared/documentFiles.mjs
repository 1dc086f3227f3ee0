// Company document files: what an upload may hold (one of four media types
// whose bytes match it), the stored file name, the answer headers of a file,
// and the sample files the seed generates when the stand-in starts.
import { deflateSync } from "node:zlib";
import { blockJpeg } from "./jpeg.mjs";

export const MAX_DOCUMENT_BYTES = 5 * 1024 * 1024;
export const DOCUMENT_MEDIA_TYPES = ["application/pdf", "text/plain", "image/png", "image/jpeg"];

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const utf8 = new TextDecoder("utf-8", { fatal: true });

/** True when the bytes are what the media type says. */
export function contentMatches(mediaType, bytes) {
  switch (mediaType) {
    case "application/pdf":
      return bytes.subarray(0, 5).toString("latin1") === "%PDF-";
    case "image/png":
      return bytes.subarray(0, 8).equals(PNG_SIGNATURE);
    case "image/jpeg":
      return bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff;
    case "text/plain":
      try {
        utf8.decode(bytes);
        return true;
      } catch {
        return false;
      }
    default:
      return false;
  }
}

const FALLBACK_NAME = "document";
// Characters no file system accepts in a name, and control characters.
// eslint-disable-next-line no-control-regex -- the control characters are the point: a name must not carry them
const UNSAFE_CHARACTERS = /[\u0000-\u001f\u007f<>:"|?*]/g;

/**
 * A plain base name for a name another user chose: the last path segment, no
 * control or reserved characters, no ".." runs, no leading or trailing dots
 * and blanks; "document" when nothing is left.
 */
export function safeFileName(name) {
  const text = typeof name === "string" ? name : "";
  const base =
    text
      .split(/[/\\]/)
      .filter((part) => part.trim() !== "")
      .at(-1) ?? "";
  const cleaned = base
    .replace(UNSAFE_CHARACTERS, "")
    .replace(/\.{2,}/g, ".")
    .replace(/^[\s.]+|[\s.]+$/g, "")
    .slice(0, 255);
  return cleaned === "" ? FALLBACK_NAME : cleaned;
}

/** Headers of a file answer: its stored type, and a disposition whose name cannot break out of the header. */
export function fileHeaders(document, disposition) {
  const ascii = document.filename.replace(/[^\x20-\x7e]/g, "_").replace(/["\\%]/g, "_");
  return {
    "Content-Type": document.media_type === "text/plain" ? "text/plain; charset=utf-8" : document.media_type,
    "Content-Length": document.data.length,
    "Content-Disposition": `${disposition}; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(document.filename)}`,
    "X-Content-Type-Options": "nosniff",
    "Access-Control-Allow-Origin": "*",
  };
}

// ---- Sample files -------------------------------------------------------------

/** A PDF of `pageCount` pages of text; `linesPerPage` long lines make it as large as needed. */
export function samplePdf(title, pageCount, linesPerPage = 6) {
  const objects = [];
  const add = (body) => objects.push(body) && objects.length;
  const catalog = add(null);
  const pagesId = add(null);
  const font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const kids = [];
  for (let number = 1; number <= pageCount; number += 1) {
    const lines = [`BT /F1 20 Tf 56 780 Td (${title} - page ${number} of ${pageCount}) Tj ET`];
    for (let line = 0; line < linesPerPage; line += 1) {
      const y = 740 - (line % 60) * 11;
      lines.push(
        `BT /F1 8 Tf 56 ${y} Td (Line ${line + 1}: keep walkways clear, wear protection, report hazards at once.) Tj ET`,
      );
    }
    const stream = lines.join("\n");
    const content = add(`<< /Length ${Buffer.byteLength(stream, "latin1")} >>\nstream\n${stream}\nendstream`);
    kids.push(
      add(
        `<< /Type /Page /Parent ${pagesId} 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 ${font} 0 R >> >> /Contents ${content} 0 R >>`,
      ),
    );
  }
  objects[catalog - 1] = `<< /Type /Catalog /Pages ${pagesId} 0 R >>`;
  objects[pagesId - 1] = `<< /Type /Pages /Kids [${kids.map((id) => `${id} 0 R`).join(" ")}] /Count ${kids.length} >>`;
  let text = "%PDF-1.4\n";
  const offsets = [];
  objects.forEach((body, index) => {
    offsets.push(Buffer.byteLength(text, "latin1"));
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(text, "latin1");
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, "0")} 00000 n \n`;
  text += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(text, "latin1");
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

/** An RGB PNG of `width` × `height` whose pixel (x, y) is `colourOf(x, y)` → [r, g, b]. */
export function samplePng(width, height, colourOf) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const start = y * (width * 3 + 1);
    for (let x = 0; x < width; x += 1) rows.set(colourOf(x, y), start + 1 + x * 3);
  }
  return Buffer.concat([
    PNG_SIGNATURE,
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(rows)),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

export const sampleJpeg = () => Buffer.from(blockJpeg(320, 240, (bx, by) => [40 + bx * 5, 90 + by * 4, 160]));

// A 1 × 1 GIF: a stored type the viewer does not show.
export const sampleGif = () => Buffer.from("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==", "base64");

export function sampleText() {
  const long = Array.from(
    { length: 120 },
    (_, index) => `step ${index + 1} – check the guard rail, the harness and the ladder’s footing`,
  ).join("; ");
  return Buffer.from(
    `Site safety guide\n\nBefore work:\n${long}.\n\nAfter work: lock the site, log the day’s hazards — “every” one.\n`,
    "utf8",
  );
}
