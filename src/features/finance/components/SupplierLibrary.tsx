import { useState, type FormEvent } from "react";
import { ConfirmDialog } from "@/components/ConfirmDialog";
import { Field, formButtonClass, formInputClass, formPanelClass, formSelectClass, dangerButtonClass } from "@/components/form";
import type { PriceImportPreview, PriceImportUpload, Supplier, SupplierProduct } from "../api/financeRecords";
import type { RunFinanceAction, SendFinanceRequest } from "../hooks/useFinanceActions";
import { centsToDecimalText, formatCents } from "../types";
import { MAX_IMPORT_BYTES, SHOWN_PRODUCTS, matchingProducts, readFileBase64 } from "../lib/supplierLibraryRules";
import { PriceImport } from "./PriceImport";

export interface SupplierLibraryProps {
  base: string;
  suppliers: Supplier[];
  products: SupplierProduct[];
  canEdit: boolean;
  busy: boolean;
  run: RunFinanceAction;
  send: SendFinanceRequest;
  notice: (text: string) => void;
}

const BLANK_PRODUCT_FORM = { sku: "", description: "", unit: "each", equivalence_key: "", unit_price: "0" };
type ProductForm = typeof BLANK_PRODUCT_FORM;
const PRODUCT_FIELDS = ["sku", "description", "unit", "equivalence_key", "unit_price"] as const;
const ABBREVIATION = "[A-Za-z0-9_\\-]+";
const DELETE_FAILED = "Unable to delete supplier. Please try again.";

/** The business's suppliers and their price lists. */
export function SupplierLibrary({ suppliers, products, canEdit, busy, run, send, notice }: SupplierLibraryProps) {
  const [pickedId, setPickedId] = useState<number | null>(null);
  const [toDelete, setToDelete] = useState<Supplier | null>(null);
  const [deleteError, setDeleteError] = useState("");
  const [name, setName] = useState("");
  const [abbreviation, setAbbreviation] = useState("");
  const [upload, setUpload] = useState<PriceImportUpload | null>(null);
  const [preview, setPreview] = useState<PriceImportPreview | null>(null);
  const [search, setSearch] = useState("");
  const [editing, setEditing] = useState<SupplierProduct | null>(null);
  const [form, setForm] = useState<ProductForm>(BLANK_PRODUCT_FORM);

  const selected = suppliers.find((supplier) => supplier.id === pickedId) ?? suppliers[0] ?? null;
  const resetBound = () => {
    setUpload(null);
    setPreview(null);
    setEditing(null);
    setForm(BLANK_PRODUCT_FORM);
  };
  const matches = selected ? matchingProducts(products, selected.id, search) : [];

  const addSupplier = (event: FormEvent) => {
    event.preventDefault();
    void run(async () => {
      const supplier = await send<Supplier>("/suppliers", { name, abbreviation });
      setPickedId(supplier.id);
      resetBound();
      setName("");
      setAbbreviation("");
      notice("Supplier created.");
    });
  };
  const updateSupplier = (supplier: Supplier) =>
    void run(async () => {
      await send(`/suppliers/${supplier.id}`, { name, abbreviation }, "PATCH");
      notice("Supplier updated. Existing estimate snapshots are preserved.");
    });
  const deleteSupplier = (supplier: Supplier) =>
    void run(async () => {
      try {
        await send(`/suppliers/${supplier.id}`, undefined, "DELETE");
      } catch (failure) {
        setDeleteError(failure instanceof Error && failure.message ? failure.message : DELETE_FAILED);
        throw failure;
      }
      setToDelete(null);
      setPickedId(null);
      resetBound();
      setSearch("");
      setName("");
      setAbbreviation("");
      notice("Supplier deleted. Existing estimates, invoices, and history were kept.");
    });
  const chooseFile = (file: File) =>
    void run(async () => {
      if (file.size > MAX_IMPORT_BYTES) throw new Error("File must be at most 5 MB.");
      const content = await readFileBase64(file);
      setUpload({ filename: file.name, content_base64: content, mapping: {} });
      setPreview(null);
    });
  const saveProduct = (event: FormEvent, supplier: Supplier) => {
    event.preventDefault();
    void run(async () => {
      if (editing) await send(`/products/${editing.id}`, form, "PATCH");
      else await send(`/suppliers/${supplier.id}/products`, form);
      setEditing(null);
      setForm(BLANK_PRODUCT_FORM);
      notice("Manual product price saved and protected from imports.");
    });
  };

  return (
    <div className="space-y-4">
      <section className={formPanelClass}>
        <h2 className="text-lg font-semibold">Named suppliers</h2>
        <p className="text-sm text-graphite">
          Private to this business. Imported prices are estimates; confirm current prices and availability before purchasing.
        </p>
        <Field label="Supplier">
          <select
            className={formSelectClass}
            disabled={busy}
            value={selected?.id ?? ""}
            onChange={(event) => {
              setPickedId(Number(event.target.value));
              resetBound();
            }}
          >
            {suppliers.map((supplier) => (
              <option key={supplier.id} value={supplier.id}>
                {supplier.name} ({supplier.abbreviation})
              </option>
            ))}
          </select>
        </Field>
        {canEdit && selected ? (
          <button
            type="button"
            className={dangerButtonClass}
            disabled={busy}
            onClick={() => {
              setDeleteError("");
              setToDelete(selected);
            }}
          >
            Delete Supplier
          </button>
        ) : null}
        {canEdit ? (
          <details>
            <summary className="cursor-pointer font-semibold">Add Or Edit Supplier</summary>
            <form className="mt-2 space-y-2" onSubmit={addSupplier}>
              <Field label="Supplier name">
                <input className={formInputClass} required maxLength={200} value={name} onChange={(event) => setName(event.target.value)} />
              </Field>
              <Field label="Abbreviation">
                <input
                  className={formInputClass}
                  required
                  maxLength={12}
                  pattern={ABBREVIATION}
                  value={abbreviation}
                  onChange={(event) => setAbbreviation(event.target.value)}
                />
              </Field>
              <div className="flex flex-wrap gap-2">
                <button type="submit" className={formButtonClass} disabled={busy}>
                  Add supplier
                </button>
                {selected ? (
                  <button
                    type="button"
                    className={formButtonClass}
                    disabled={busy || !name.trim() || !abbreviation.trim()}
                    onClick={() => updateSupplier(selected)}
                  >
                    Update selected supplier
                  </button>
                ) : null}
              </div>
            </form>
          </details>
        ) : null}
      </section>

      {selected ? (
        <section className={formPanelClass}>
          <h2 className="text-lg font-semibold">{selected.name} price list</h2>
          {canEdit ? (
            <PriceImport
              supplier={selected}
              upload={upload}
              preview={preview}
              busy={busy}
              onFile={chooseFile}
              onChange={(nextUpload, nextPreview) => {
                setUpload(nextUpload);
                setPreview(nextPreview);
              }}
              onPreview={(current) =>
                void run(async () => {
                  const answer = await send<PriceImportPreview>(`/suppliers/${selected.id}/imports/preview`, current);
                  setPreview(answer);
                  setUpload({ ...current, mapping: answer.mapping });
                })
              }
              onApply={(current, hash) =>
                void run(async () => {
                  await send(`/suppliers/${selected.id}/imports/apply`, { ...current, preview_hash: hash });
                  setPreview(null);
                  setUpload(null);
                  notice("Supplier prices imported. Existing estimate prices were preserved.");
                })
              }
            />
          ) : null}
          <Field label="Search materials, SKU or specification">
            <input className={formInputClass} value={search} onChange={(event) => setSearch(event.target.value)} />
          </Field>
          <p className="text-sm">{matches.length} matching products. Showing the first 100.</p>
          <div className="max-h-[32rem] overflow-auto">
            <table className="w-full text-left text-sm">
              <thead>
                <tr>
                  <th>SKU / material</th>
                  <th>Unit</th>
                  <th>Unit price</th>
                  <th>Supplier</th>
                  <th>Specification key</th>
                  <th>Updated</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {matches.slice(0, SHOWN_PRODUCTS).map((product) => (
                  <tr key={product.id}>
                    <td>
                      {product.sku} · {product.description}
                      {product.manual ? <span className="block text-xs text-graphite">Manual · protected from imports</span> : null}
                    </td>
                    <td>{product.unit}</td>
                    <td>{formatCents(product.price_cents)}</td>
                    <td>{selected.abbreviation}</td>
                    <td>{product.equivalence_key || "Not matched"}</td>
                    <td>{new Date(product.updated_at).toLocaleDateString()}</td>
                    <td>
                      {canEdit ? (
                        <button
                          type="button"
                          className="underline"
                          onClick={() => {
                            setEditing(product);
                            setForm({
                              sku: product.sku,
                              description: product.description,
                              unit: product.unit,
                              equivalence_key: product.equivalence_key ?? "",
                              unit_price: centsToDecimalText(product.price_cents),
                            });
                          }}
                        >
                          Edit
                        </button>
                      ) : null}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          {canEdit ? (
            <details open={editing ? true : undefined} key={editing ? `edit-${editing.id}` : "add"}>
              <summary className="cursor-pointer font-semibold">{editing ? "Edit Product" : "Add Manual Product"}</summary>
              <form className="mt-2 space-y-2" onSubmit={(event) => saveProduct(event, selected)}>
                <h3 className="font-semibold">{editing ? "Edit product" : "Add manual product"}</h3>
                {PRODUCT_FIELDS.map((field) => (
                  <Field key={field} label={field.replace(/_/g, " ")}>
                    <input
                      className={formInputClass}
                      required={field !== "equivalence_key"}
                      type={field === "unit_price" ? "number" : "text"}
                      min={field === "unit_price" ? 0 : undefined}
                      step={field === "unit_price" ? "0.01" : undefined}
                      value={form[field]}
                      onChange={(event) => setForm({ ...form, [field]: event.target.value })}
                    />
                  </Field>
                ))}
                <div className="flex gap-2">
                  <button type="submit" className={formButtonClass} disabled={busy}>
                    Save manual product
                  </button>
                  {editing ? (
                    <button
                      type="button"
                      className={formButtonClass}
                      onClick={() => {
                        setEditing(null);
                        setForm(BLANK_PRODUCT_FORM);
                      }}
                    >
                      Cancel edit
                    </button>
                  ) : null}
                </div>
              </form>
            </details>
          ) : null}
        </section>
      ) : null}

      {toDelete ? (
        <ConfirmDialog
          title="Are You Sure?"
          danger
          busy={busy}
          error={deleteError || undefined}
          confirmLabel="Delete Supplier"
          question={
            <>
              Delete <strong>{toDelete.name}</strong> and its price list from Supplier Library? Existing estimates, invoices, and history will
              be kept.
            </>
          }
          onConfirm={() => deleteSupplier(toDelete)}
          onCancel={() => setToDelete(null)}
        />
      ) : null}
    </div>
  );
}
