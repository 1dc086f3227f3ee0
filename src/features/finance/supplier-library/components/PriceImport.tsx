import { BusyButton, Field, SelectField, formButtonClass } from "@/components/form";
import {
  IMPORT_FIELDS,
  type PriceImportPreview,
  type PriceImportUpload,
  type Supplier,
} from "@/features/finance/api/financeRecords";
import { canApplyImport, changeMapping, errorLines } from "../lib/supplierLibraryRules";
import { formatCents } from "@/records/money";
import { ShowMore, usePagedCount } from "@/components/ShowMore";

interface PriceImportProps {
  supplier: Supplier;
  upload: PriceImportUpload | null;
  preview: PriceImportPreview | null;
  busy: boolean;
  /** The file is being checked by the service. */
  previewing: boolean;
  /** The reviewed import is being applied. */
  applying: boolean;
  onFile: (file: File) => void;
  onChange: (upload: PriceImportUpload, preview: PriceImportPreview) => void;
  onPreview: (upload: PriceImportUpload) => void;
  onApply: (upload: PriceImportUpload, previewHash: string) => void;
}

const NOT_MAPPED = { value: "", label: "Not mapped" };

const HELP =
  "Required columns: SKU, description, unit, unit price. Optional: equivalence key. Use the same key only for products with verified identical dimensions, grade, pack size and specifications. Quantities belong on estimate lines. Imports update matching SKUs, retain absent products, and preserve manual edits.";

/** Upload, column mapping, preview and the reviewed apply of a supplier's price file. */
export function PriceImport(props: PriceImportProps) {
  const { upload, preview, busy, previewing, applying, onFile, onChange, onPreview, onApply } = props;
  const errors = preview ? errorLines(preview.errors, preview.error_count) : null;
  // A price file can hold thousands of rows: the review table draws a page at a time.
  const rowCount = preview?.rows.length ?? 0;
  const { shown, more } = usePagedCount(rowCount);
  return (
    <details>
      <summary className="cursor-pointer font-semibold">Import Supplier Prices</summary>
      <div className="mt-2 space-y-3">
        <Field label="Upload CSV / XLSX (5 MB maximum)">
          <input
            type="file"
            accept=".csv,.xlsx"
            disabled={busy}
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              if (file) onFile(file);
            }}
          />
        </Field>
        <p className="text-sm text-graphite">{HELP}</p>
        {upload ? <p className="text-sm font-medium">{upload.filename}</p> : null}
        {upload && preview
          ? IMPORT_FIELDS.map((field) => (
              <SelectField
                key={field}
                label={field.replace(/_/g, " ")}
                value={upload.mapping[field] ?? preview.mapping[field] ?? ""}
                options={[NOT_MAPPED, ...preview.headers.map((header) => ({ value: header, label: header }))]}
                onChange={(header) => {
                  const next = changeMapping(upload, preview, field, header);
                  onChange(next.upload, next.preview);
                }}
              />
            ))
          : null}
        {upload ? (
          <BusyButton
            busy={previewing}
            busyLabel="Checking…"
            type="button"
            className={formButtonClass}
            disabled={busy}
            onClick={() => onPreview(upload)}
          >
            Preview import
          </BusyButton>
        ) : null}
        {preview && errors ? (
          <div className="space-y-2">
            <p className="text-sm">
              Add {preview.counts.add ?? 0} · Update {preview.counts.update ?? 0} · Preserve manual{" "}
              {preview.counts.preserve_manual ?? 0}
            </p>
            {errors.shown.map((error, index) => (
              <p key={index} className="text-sm text-red-700">
                {error}
              </p>
            ))}
            {errors.total ? <p className="text-sm text-red-700">{errors.total}</p> : null}
            <div className="max-h-80 overflow-auto">
              <table className="w-full text-left text-sm">
                <thead>
                  <tr>
                    <th>SKU / material</th>
                    <th>Unit</th>
                    <th>Old price</th>
                    <th>New price</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {preview.rows.slice(0, shown).map((row, index) => (
                    <tr key={`${row.sku}-${index}`}>
                      <td>
                        {row.sku} · {row.description}
                      </td>
                      <td>{row.unit}</td>
                      <td>{row.previous_price_cents === null ? "—" : formatCents(row.previous_price_cents)}</td>
                      <td>{row.unit_price}</td>
                      <td>{row.action.replace(/_/g, " ")}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            <ShowMore shown={shown} total={rowCount} onMore={more} />
          </div>
        ) : null}
        {upload && preview ? (
          <BusyButton
            busy={applying}
            busyLabel="Applying…"
            type="button"
            className={formButtonClass}
            disabled={!canApplyImport(preview, busy)}
            onClick={() => onApply(upload, preview.preview_hash)}
          >
            Apply reviewed import
          </BusyButton>
        ) : null}
      </div>
    </details>
  );
}
