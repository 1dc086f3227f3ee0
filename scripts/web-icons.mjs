// Draws the web interface's icons (a copper V on the dark slate of the theme)
// into public/: PNGs at the sizes the page and manifest name, and two SVGs
// that embed the 1024-pixel picture (one clipped to a rounded square).
// Run: node scripts/web-icons.mjs   (the outputs are committed)
import { writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

const publicDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "public");
const BACKGROUND = [0x17, 0x20, 0x26];
const MARK = [0xd0, 0x8a, 0x4f];
const ACCENT = [0x5f, 0xb3, 0xa1];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buffer) {
  let crc = 0xffffffff;
  for (const byte of buffer) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function encodePng(size, channels, pixel) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = channels === 4 ? 6 : 2;
  const rows = Buffer.alloc(size * (size * channels + 1));
  let offset = 0;
  for (let y = 0; y < size; y += 1) {
    rows[offset++] = 0;
    for (let x = 0; x < size; x += 1) {
      const value = pixel(x, y);
      for (let c = 0; c < channels; c += 1) rows[offset++] = value[c];
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

/** Colour of the design at unit coordinates (0..1), scaled by `scale` about the centre. */
function design(u, v, scale) {
  const x = 0.5 + (u - 0.5) / scale;
  const y = 0.5 + (v - 0.5) / scale;
  const stroke = 0.055;
  if (segmentDistance(x, y, 0.27, 0.3, 0.5, 0.74) < stroke || segmentDistance(x, y, 0.73, 0.3, 0.5, 0.74) < stroke) return MARK;
  if (Math.hypot(x - 0.5, y - 0.22) < 0.045) return ACCENT;
  return BACKGROUND;
}

/** Inside a rounded square whose corner radius is 224/1024 of its side. */
function insideRoundedSquare(u, v) {
  const r = 224 / 1024;
  const cx = Math.min(Math.max(u, r), 1 - r);
  const cy = Math.min(Math.max(v, r), 1 - r);
  return Math.hypot(u - cx, v - cy) <= r;
}

function render(size, { alpha, scale = 1 }) {
  const samples = size <= 64 ? 4 : 3;
  return encodePng(size, alpha ? 4 : 3, (x, y) => {
    const sum = [0, 0, 0, 0];
    for (let sy = 0; sy < samples; sy += 1) {
      for (let sx = 0; sx < samples; sx += 1) {
        const u = (x + (sx + 0.5) / samples) / size;
        const v = (y + (sy + 0.5) / samples) / size;
        if (alpha && !insideRoundedSquare(u, v)) continue;
        const colour = design(u, v, scale);
        for (let c = 0; c < 3; c += 1) sum[c] += colour[c];
        sum[3] += 1;
      }
    }
    const covered = sum[3];
    if (covered === 0) return [0, 0, 0, 0];
    const rgb = [0, 1, 2].map((c) => Math.round(sum[c] / covered));
    return alpha ? [...rgb, Math.round((covered / (samples * samples)) * 255)] : rgb;
  });
}

function svg(picture, clipped) {
  const image = `<image width="1024" height="1024" href="data:image/png;base64,${picture.toString("base64")}"${clipped ? ' clip-path="url(#velmora-clip)"' : ""}/>`;
  const clip = clipped
    ? '<defs><clipPath id="velmora-clip"><rect width="1024" height="1024" rx="224" ry="224"/></clipPath></defs>'
    : "";
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024" role="img" aria-label="VELMORA">${clip}${image}</svg>\n`;
}

const outputs = {
  "icon-32.png": render(32, { alpha: true }),
  "icon-180.png": render(180, { alpha: false }),
  "icon-192.png": render(192, { alpha: true }),
  "icon-512.png": render(512, { alpha: true }),
  "maskable-icon-512.png": render(512, { alpha: false, scale: 0.8 }),
};
const picture = render(1024, { alpha: false });
outputs["icon.svg"] = svg(picture, true);
outputs["maskable-icon.svg"] = svg(picture, false);

for (const [name, content] of Object.entries(outputs)) writeFileSync(path.join(publicDir, name), content);
console.log(`Wrote ${Object.keys(outputs).join(", ")} to ${publicDir}`);
