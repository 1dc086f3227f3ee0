import { useMemo } from "react";
import { WindowedSelectField } from "@/components/form";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import type { Invoice } from "@/features/finance/api/financeRecords";
import { formatCents } from "@/records/money";

interface UnpaidInvoiceSelectProps {
  unpaid: readonly Invoice[];
  value: string;
  disabled: boolean;
  onChange: (id: string) => void;
}

function invoiceSections(unpaid: readonly Invoice[]): WindowedSelectSection[] {
  return [
    {
      key: "unpaid",
      label: null,
      options: [
        { value: "", label: "Choose An Invoice" },
        ...unpaid.map((invoice) => ({
          value: String(invoice.id),
          label: `INV-${invoice.id} · ${invoice.snapshot.estimate.customer} · Balance ${formatCents(invoice.balance_cents)}`,
        })),
      ],
    },
  ];
}

/**
 * "Invoice": the business's unpaid invoices, which run into the thousands, so the list draws only
 * the options in view. Its button is disabled with the fieldset around it while a request runs.
 */
export function UnpaidInvoiceSelect({ unpaid, value, disabled, onChange }: UnpaidInvoiceSelectProps) {
  const sections = useMemo(() => invoiceSections(unpaid), [unpaid]);
  return (
    <fieldset disabled={disabled} className="min-w-0">
      <WindowedSelectField label="Invoice" value={value} sections={sections} onChange={onChange} />
    </fieldset>
  );
}
