// Supplier price files: a preview that proposes a column mapping and tells
// what each row would do, and an apply that runs only the previewed import
// (same file, same mapping: the preview's hash).
import { createHash } from "node:crypto";
import { HttpError } from "../../http.mjs";
import { PRODUCTS, SUPPLIERS } from "../../store/seed/finance.mjs";
import { BUSINESS_PATH, FINANCE_WRITE, financeWriteBusiness, findInBusiness, recordFinanceEvent } from "./financeAccess.mjs";
import { parseCsv } from "./csvTable.mjs";
import { readXlsxRows } from "./xlsxTable.mjs";
import { isPriceText, priceToCents } from "./priceText.mjs";

export const MAX_FILE_BYTES = 5_000_000;
export const FILE_TOO_LARGE = "File must be at most 5 MB.";
export const STALE_PREVIEW = "The file or its mapping changed since the preview. Preview the import again.";
// A preview names this many errors and counts the rest: a file of 200,000 bad rows answers a few kilobytes.
export const MAX_PREVIEW_ERRORS = 200;
const FIELDS = ["sku", "description", "unit", "unit_price", "equivalence_key"];
const REQUIRED = ["sku", "description", "unit", "unit_price"];
const ALIASES = {
  sku: ["sku", "item", "itemnumber", "partnumber", "productcode"],
  description: ["description", "material", "name", "productname"],
  unit: ["unit", "uom", "unitofmeasure"],
  unit_price: ["unitprice", "price", "cost", "unitcost"],
  equivalence_key: ["equivalencekey", "specificationkey", "speckey", "key"],
};

const squash = (text) =>
  String(text)
    .toLowerCase()
    .replace(/[^a-z0-9]/g, "");

/** Header-based proposal under the mapping the user chose; "" leaves a field unmapped. */
function mappingFor(headers, chosen) {
  const mapping = {};
  for (const field of FIELDS) {
    const proposal = headers.find((header) => ALIASES[field].includes(squash(header)));
    const choice = Object.hasOwn(chosen, field) ? chosen[field] : proposal;
    if (choice && headers.includes(choice)) mapping[field] = choice;
  }
  return mapping;
}

function cleanMapping(value) {
  if (!value || typeof value !== "object" || Array.isArray(value)) return {};
  return Object.fromEntries(FIELDS.filter((field) => typeof value[field] === "string").map((field) => [field, value[field]]));
}

function decodeFile(body) {
  const content = typeof body?.content_base64 === "string" ? body.content_base64 : "";
  const bytes = Buffer.from(content, "base64");
  if (bytes.length > MAX_FILE_BYTES) throw new HttpError(413, FILE_TOO_LARGE);
  return bytes;
}

export const UNREADABLE_SHEET = "The spreadsheet could not be read. Save it again as XLSX or CSV and upload it again.";
export const UNKNOWN_FORMAT = "Only CSV and XLSX price files can be imported.";

/** The file's rows as texts, or the error that keeps it from being read. */
async function fileRows(filename, bytes) {
  if (/\.csv$/i.test(filename)) return { rows: parseCsv(bytes.toString("utf8")) };
  if (!/\.xlsx$/i.test(filename)) return { error: UNKNOWN_FORMAT };
  try {
    return { rows: await readXlsxRows(bytes) };
  } catch {
    return { error: UNREADABLE_SHEET };
  }
}

/** The file's hash under the chosen mapping: what the apply must carry from its preview. */
function previewHash(bytes, chosen) {
  return createHash("sha256")
    .update(bytes)
    .update(JSON.stringify(FIELDS.map((field) => chosen[field] ?? null)))
    .digest("hex");
}

/** The upload read: its hash and its rows (or the error that keeps them from being read). */
async function readUpload(body) {
  const bytes = decodeFile(body);
  const chosen = cleanMapping(body?.mapping);
  return { chosen, hash: previewHash(bytes, chosen), file: await fileRows(String(body?.filename ?? ""), bytes) };
}

/**
 * What the import would do: the preview's answer, and beside each of its rows the product it
 * changes (null for a new one). The supplier's products are read once into a map by SKU.
 * Synchronous, so an apply writes exactly what it planned.
 */
export function planImport(store, supplier, { chosen, hash, file }) {
  const errors = [];
  let errorCount = 0;
  const fail = (text) => {
    errorCount += 1;
    if (errors.length < MAX_PREVIEW_ERRORS) errors.push(text);
  };
  const answer = (headers, mapping, counts, rows) => ({
    headers,
    mapping,
    counts,
    errors,
    error_count: errorCount,
    rows,
    preview_hash: hash,
  });
  if (file.error) {
    fail(file.error);
    return { preview: answer([], {}, {}, []), targets: [] };
  }
  const [headers = [], ...lines] = file.rows.map((cells) => cells.map((cell) => cell.trim()));
  const mapping = mappingFor(headers, chosen);
  for (const field of REQUIRED) if (!mapping[field]) fail(`Column for ${field.replace(/_/g, " ")} is not mapped.`);
  const counts = { add: 0, update: 0, preserve_manual: 0 };
  const rows = [];
  const targets = [];
  if (errorCount > 0) return { preview: answer(headers, mapping, counts, rows), targets };

  const existing = new Map();
  for (const product of store.table(PRODUCTS).rows.values())
    if (product.supplier_id === supplier.id) existing.set(product.sku, product);
  const column = Object.fromEntries(Object.entries(mapping).map(([field, header]) => [field, headers.indexOf(header)]));
  const seen = new Set();
  lines.forEach((cells, index) => {
    const value = (field) => (column[field] === undefined ? "" : (cells[column[field]] ?? "").trim());
    const line = index + 2;
    const row = {
      sku: value("sku"),
      description: value("description"),
      unit: value("unit"),
      unit_price: value("unit_price"),
      equivalence_key: value("equivalence_key"),
    };
    if (!row.sku || !row.description || !row.unit) return fail(`Row ${line}: SKU, description and unit are required.`);
    if (!isPriceText(row.unit_price))
      return fail(`Row ${line}: unit price "${row.unit_price}" is not a price in dollars with at most two decimals.`);
    if (seen.has(row.sku)) return fail(`Row ${line}: SKU ${row.sku} appears twice.`);
    seen.add(row.sku);
    const previous = existing.get(row.sku) ?? null;
    const action = !previous ? "add" : previous.manual ? "preserve_manual" : "update";
    counts[action] += 1;
    rows.push({ ...row, previous_price_cents: previous ? previous.price_cents : null, action });
    targets.push(previous);
  });
  return { preview: answer(headers, mapping, counts, rows), targets };
}

/** What the import would do, as the preview answers it. */
export async function previewImport(store, supplier, body) {
  const upload = await readUpload(body);
  return planImport(store, supplier, upload).preview;
}

function supplierOf(context, businessId) {
  return findInBusiness(context.store.table(SUPPLIERS), businessId, context.params.supplierId, "Supplier not found.");
}

export const routes = [
  {
    method: "POST",
    path: `${BUSINESS_PATH}/suppliers/:supplierId/imports/preview`,
    ...FINANCE_WRITE,
    async handler(context) {
      const businessId = financeWriteBusiness(context);
      return previewImport(context.store, supplierOf(context, businessId), context.body);
    },
  },
  {
    method: "POST",
    path: `${BUSINESS_PATH}/suppliers/:supplierId/imports/apply`,
    ...FINANCE_WRITE,
    async handler(context) {
      supplierOf(context, financeWriteBusiness(context));
      const upload = await readUpload(context.body);
      // Looked up again once the file is read: a request may have removed the business or the supplier meanwhile.
      const businessId = financeWriteBusiness(context);
      const supplier = supplierOf(context, businessId);
      if (context.body?.preview_hash !== upload.hash) throw new HttpError(409, STALE_PREVIEW);
      // From the plan to the last write nothing awaits: no other request changes the products meanwhile.
      const { preview, targets } = planImport(context.store, supplier, upload);
      if (preview.errors.length || preview.rows.length === 0)
        throw new HttpError(422, preview.errors[0] ?? "The file holds no rows to import.");
      const products = context.store.table(PRODUCTS);
      const now = context.store.now().toISOString();
      preview.rows.forEach((row, index) => {
        const fields = {
          description: row.description,
          unit: row.unit,
          equivalence_key: row.equivalence_key || null,
          price_cents: priceToCents(row.unit_price),
          updated_at: now,
        };
        if (row.action === "add") {
          products.insert({
            customer_id: context.customer.id,
            business_id: businessId,
            supplier_id: supplier.id,
            sku: row.sku,
            manual: false,
            ...fields,
          });
        } else if (row.action === "update") {
          Object.assign(targets[index], fields);
        }
      });
      recordFinanceEvent(context, businessId, "price_import_applied", {
        supplier_id: supplier.id,
        filename: context.body.filename,
        ...preview.counts,
      });
      return { counts: preview.counts };
    },
  },
];
