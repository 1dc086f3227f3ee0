import { memo, useRef, useState } from "react";
import { BUILD_PUBLIC_DOMAIN } from "@/lib/buildConfig";
import { errorText } from "@/lib/errorText";
import { formButtonClass } from "@/components/form";
import type { EstimateSnapshotLine, Invoice, PreviewEstimate } from "@/features/finance/api/financeRecords";
import { olderCalculationRows } from "../lib/calculationRows";
import { isCurrentSnapshot, unitPriceCents } from "@/features/finance/lib/estimateRules";
import { printFinanceDocument } from "../lib/printFinanceDocument";
import { formatFinanceDate } from "@/features/finance/lib/formatFinanceDate";
import { formatCents } from "@/records/money";
import { CalculationList, EstimateCalculation } from "./EstimateCalculation";

export const PRINT_FAILED = "The print dialog could not be opened.";

const OUTCOME_MESSAGES: Record<string, string> = {
  cancelled: "Printing cancelled.",
  opened: "Use the system print options to save a PDF or print.",
};

/** Only an https address or an image data URL is drawn; anything else draws no image. */
const drawableLogo = (url: string | undefined) => (url && /^(https:\/\/|data:image\/)/.test(url) ? url : "");

export function printTitle(estimate?: PreviewEstimate | null, invoice?: Invoice | null): string {
  if (invoice) return `VELMORA Invoice INV-${invoice.id}`;
  return `VELMORA Estimate ${estimate?.id === undefined ? "Preview" : `EST-${estimate.id}`}`;
}

function documentHeading(estimate?: PreviewEstimate | null, invoice?: Invoice | null): string {
  if (invoice) return `Invoice INV-${invoice.id}`;
  const prefix = estimate?.kind === "change_order" ? "Change Order CO" : "Estimate EST";
  return `${prefix}-${estimate?.id ?? "Preview"}`;
}

/** The document's line rows, drawn once per snapshot (a print or its message does not draw them again). */
const DocumentLines = memo(function DocumentLines({ lines, current }: { lines: EstimateSnapshotLine[]; current: boolean }) {
  return (
    <tbody role="rowgroup">
      {lines.map((line, index) => {
        const amount = (current ? line.cost_cents : line.selling_cents) ?? 0;
        const unit = unitPriceCents(amount, line.quantity);
        return (
          <tr key={index} role="row">
            <td role="cell">{line.description}</td>
            <td role="cell">{`${line.quantity} ${line.unit}`}</td>
            <td role="cell">{unit === null ? "—" : formatCents(unit)}</td>
            <td role="cell">{formatCents(amount)}</td>
          </tr>
        );
      })}
    </tbody>
  );
});

interface CustomerDocumentProps {
  estimate?: PreviewEstimate | null;
  invoice?: Invoice | null;
  inline?: boolean;
}

/** The customer's estimate, change order or invoice, with printing. */
export function CustomerDocument({ estimate, invoice, inline = false }: CustomerDocumentProps) {
  const documentRef = useRef<HTMLElement>(null);
  // Printing goes through the host's print dialog, not the service: a flag of its own.
  const [printing, setPrinting] = useState(false);
  const [message, setMessage] = useState("");
  const snapshot = invoice ? invoice.snapshot.estimate : estimate?.snapshot;
  if (!snapshot) return null;
  const current = isCurrentSnapshot(snapshot);
  const totalLabel = invoice ? "Approved Total" : "Total";
  const logo = drawableLogo(snapshot.logo_url);
  const smallPrint = invoice?.snapshot.small_print || snapshot.terms;

  const print = async () => {
    if (!documentRef.current) return;
    setPrinting(true);
    setMessage("");
    try {
      const outcome = await printFinanceDocument(documentRef.current, printTitle(estimate, invoice));
      setMessage(OUTCOME_MESSAGES[outcome] ?? "Print dialog closed. Check your saved PDF or printer status.");
    } catch (failure) {
      // The desktop command fails with the print facility's plain text, which reads as the fixed sentence.
      setMessage(failure instanceof Error ? errorText(failure, PRINT_FAILED) : PRINT_FAILED);
    } finally {
      setPrinting(false);
    }
  };

  return (
    <div className={inline ? "overflow-x-auto" : undefined}>
      <article ref={documentRef} className="finance-document rounded p-6">
        <header className="finance-company">
          <div className="finance-company-identity">
            {logo ? <img src={logo} alt="Company Logo" /> : null}
            <div>
              <h2>{snapshot.company_name}</h2>
              <p>{snapshot.company_contact}</p>
            </div>
          </div>
        </header>
        {/* The heading and its lines print on the page of the line table's first rows. */}
        <div className="print-keep-with-next">
          <h3 className="text-lg font-semibold">{documentHeading(estimate, invoice)}</h3>
          <p>
            {snapshot.title} · {snapshot.customer}
          </p>
          {invoice ? <p>Expires {formatFinanceDate(invoice.snapshot.due_on)}</p> : null}
        </div>
        {/* Explicit roles: on screen the rows are laid out as grids, which would otherwise drop the table's meaning. */}
        <table className="finance-lines grid-row-table my-4 w-full table-fixed" role="table">
          <colgroup>
            <col style={{ width: "70%" }} />
            <col style={{ width: "10%" }} />
            <col style={{ width: "10%" }} />
            <col style={{ width: "10%" }} />
          </colgroup>
          <thead role="rowgroup">
            <tr role="row">
              <th className="text-left" role="columnheader">
                Description
              </th>
              <th role="columnheader">Quantity</th>
              <th role="columnheader">Unit Price</th>
              <th role="columnheader">Amount</th>
            </tr>
          </thead>
          <DocumentLines lines={snapshot.lines} current={current} />
        </table>
        {current ? (
          <EstimateCalculation snapshot={snapshot} totalLabel={totalLabel} />
        ) : (
          <CalculationList rows={olderCalculationRows(snapshot, totalLabel)} label="Estimate Calculation" />
        )}
        {invoice ? (
          <div className="mt-3 border-t border-current pt-3">
            <CalculationList
              label="Invoice Amounts"
              rows={[
                { label: "Previously Billed", amount: formatCents(invoice.snapshot.previously_billed_cents) },
                { label: "Remaining To Invoice", amount: formatCents(invoice.snapshot.remaining_after_cents) },
                { label: "This Invoice", amount: formatCents(invoice.amount_cents), total: true },
                { label: "Paid", amount: formatCents(invoice.paid_cents) },
                { label: "Balance Due", amount: formatCents(invoice.balance_cents), total: true },
              ]}
            />
          </div>
        ) : null}
        {smallPrint ? <p className="mt-4 whitespace-pre-wrap text-sm">{smallPrint}</p> : null}
        <p className="mt-4 text-xs">Prepared with VELMORA · {BUILD_PUBLIC_DOMAIN}</p>
      </article>
      <div className="mt-3 flex items-center gap-3 print:hidden">
        <button type="button" className={formButtonClass} disabled={printing} onClick={print}>
          {printing ? "Preparing print…" : "Print / Save PDF"}
        </button>
        {message ? <p role="status">{message}</p> : null}
      </div>
    </div>
  );
}
