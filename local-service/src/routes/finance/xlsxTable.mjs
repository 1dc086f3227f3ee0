// Rows of the first sheet of an XLSX workbook as texts, read by read-excel-file.
// A number cell becomes its shortest decimal text (12.5 stays "12.5"), so prices
// take the same text rule as a CSV; a date cell becomes its calendar date.
import { readSheet } from "read-excel-file/node";

function cellText(value) {
  if (value === null || value === undefined) return "";
  if (value instanceof Date) return value.toISOString().slice(0, 10);
  return String(value);
}

export async function readXlsxRows(bytes) {
  const rows = await readSheet(bytes);
  return rows.map((cells) => cells.map(cellText)).filter((cells) => cells.some((cell) => cell.trim() !== ""));
}
