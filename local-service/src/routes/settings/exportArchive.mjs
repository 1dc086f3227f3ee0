// The account's data export as a ZIP: every table's records of one customer as
// JSON and CSV, the uploads embedded in them as files of their own, and a note
// on what the archive holds. Secrets (tokens, password hashes) never enter it.
import { randomBytes } from "node:crypto";
import { zipSync, strToU8 } from "fflate";

const SECRET_FIELD = /token|secret|password|hash/i;
const DATA_URL = /^data:([a-z0-9.+-]+\/[a-z0-9.+-]+)(?:;[^,]*)?;base64,/i;
const EXTENSIONS = {
  "image/png": "png",
  "image/jpeg": "jpg",
  "image/webp": "webp",
  "application/pdf": "pdf",
  "text/plain": "txt",
};

const fileNameOf = (table) => table.replace(/[^a-z0-9-]+/gi, "-");

/** A spreadsheet cell that could start a formula is written as text. */
function csvCell(value) {
  if (value === null || value === undefined) return "";
  let text = typeof value === "object" ? JSON.stringify(value) : String(value);
  if (/^[=+\-@\t\r]/.test(text)) text = `'${text}`;
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

function toCsv(records) {
  const columns = [...new Set(records.flatMap((record) => Object.keys(record)))];
  const lines = [
    columns.map(csvCell).join(","),
    ...records.map((record) => columns.map((column) => csvCell(record[column])).join(",")),
  ];
  return `${lines.join("\r\n")}\r\n`;
}

/** The record as exported: secrets left out, embedded uploads moved to files named in its place. */
function exportedRecord(table, record, uploads) {
  const out = {};
  for (const [field, value] of Object.entries(record)) {
    if (field === "customer_id" || SECRET_FIELD.test(field)) continue;
    const name = `uploads/${fileNameOf(table)}-${record.id}-${field}`;
    if (Buffer.isBuffer(value) || value instanceof Uint8Array) {
      uploads[`${name}.bin`] = new Uint8Array(value);
      out[field] = `${name}.bin`;
    } else if (typeof value === "string" && DATA_URL.test(value)) {
      const type = DATA_URL.exec(value)[1].toLowerCase();
      const path = `${name}.${EXTENSIONS[type] ?? "bin"}`;
      uploads[path] = new Uint8Array(Buffer.from(value.slice(value.indexOf(",") + 1), "base64"));
      out[field] = path;
    } else {
      out[field] = value;
    }
  }
  return out;
}

const README = `VELMORA data export

records/<table>.json and records/<table>.csv hold your account's business records.
Uploads stored with the records (logos, photos, documents) are in uploads/, and each
record names its file in place of the upload. Links to files kept elsewhere are kept
as they are; those files are not included. Sign-in secrets are never exported.
`;

/** The archive's files for a customer (name → bytes). */
export function exportFiles(store, customerId) {
  const files = { "README.txt": strToU8(README) };
  const uploads = {};
  for (const [table, rows] of [...store.tables.entries()].sort(([a], [b]) => a.localeCompare(b))) {
    const records = rows
      .where((record) => record.customer_id === customerId)
      .map((record) => exportedRecord(table, record, uploads));
    if (records.length === 0) continue;
    files[`records/${fileNameOf(table)}.json`] = strToU8(JSON.stringify(records, null, 2));
    files[`records/${fileNameOf(table)}.csv`] = strToU8(toCsv(records));
  }
  return { ...files, ...uploads };
}

/** The customer's archive; `paddingBytes` adds a stored file of random bytes (to test large exports). */
export function buildExportArchive(store, customerId, { paddingBytes = 0 } = {}) {
  const files = exportFiles(store, customerId);
  /** @type {import("fflate").Zippable} */
  const entries = {};
  for (const [name, bytes] of Object.entries(files)) entries[name] = [bytes, { level: 1 }];
  if (paddingBytes > 0) entries["padding.bin"] = [new Uint8Array(randomBytes(paddingBytes)), { level: 0 }];
  return Buffer.from(zipSync(entries));
}
