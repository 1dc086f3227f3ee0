import { useState } from "react";
import { ErrorNotice, formButtonClass } from "@/components/form";
import { financeQueries, useFinanceList } from "@/features/finance/api/financeApi";
import { useFinanceActions } from "../hooks/useFinanceActions";
import { useEstimateState } from "@/features/finance/estimates/hooks/useEstimateState";
import { EstimatesTab } from "@/features/finance/estimates/components/EstimatesTab";
import { FinanceEventHistory } from "@/features/finance/history/components/FinanceEventHistory";
import { InvoicesPanel } from "@/features/finance/invoices/components/InvoicesPanel";
import { PaymentsPanel } from "@/features/finance/payments/components/PaymentsPanel";
import { SupplierLibrary } from "@/features/finance/supplier-library/components/SupplierLibrary";
import { ToolsMenu } from "./ToolsMenu";

export type FinanceTab = "estimates" | "invoices" | "payments" | "suppliers" | "history";

export interface FinanceWorkspaceProps {
  businessId: number;
  canEdit: boolean;
  today: string;
  company: string;
  logo: string;
}

const MAIN_TABS = [
  { tab: "estimates", label: "Estimates" },
  { tab: "invoices", label: "Invoices" },
  { tab: "payments", label: "Payments" },
] as const;

export const LOAD_FAILED = "Could not load this workspace. Refresh to retry.";
export const READ_ONLY = "Read-only access. An administrator manages estimates and billing.";

/** One business's finance: the tabs, the tools, one error banner, one notice and the writes. */
export function FinanceWorkspace({ businessId, canEdit, today, company, logo }: FinanceWorkspaceProps) {
  const [tab, setTab] = useState<FinanceTab>("estimates");
  const [invoiceStartEstimate, setInvoiceStartEstimate] = useState<number | null>(null);
  const estimateState = useEstimateState(company, logo);
  const actions = useFinanceActions(businessId);
  const { busy, failure, fail, notice, setNotice } = actions;

  const suppliers = useFinanceList(financeQueries.suppliers(businessId));
  const products = useFinanceList(financeQueries.products(businessId));
  const estimates = useFinanceList(financeQueries.estimates(businessId));
  const invoices = useFinanceList(financeQueries.invoices(businessId));
  const history = useFinanceList(financeQueries.history(businessId), tab === "history");
  const lists = [suppliers, products, estimates, invoices];

  if (lists.some((list) => list.isPending && list.fetchStatus !== "idle")) {
    return <p role="status">Loading estimates and billing…</p>;
  }

  const switchTab = (next: FinanceTab) => {
    setTab(next);
    actions.clearMessages();
    if (next === "invoices") setInvoiceStartEstimate(null);
  };
  const banner = failure || (lists.some((list) => list.isError) ? LOAD_FAILED : "");

  return (
    <div className="space-y-4">
      <nav aria-label="Estimating workspace" className="flex flex-wrap gap-2">
        {MAIN_TABS.map((entry) => (
          <button
            key={entry.tab}
            type="button"
            className={formButtonClass}
            aria-pressed={tab === entry.tab}
            onClick={() => switchTab(entry.tab)}
          >
            {entry.label}
          </button>
        ))}
        <ToolsMenu active={tab === "suppliers" || tab === "history"} onPick={switchTab} />
      </nav>
      {banner ? <ErrorNotice>{banner}</ErrorNotice> : null}
      {notice ? (
        <div
          role="status"
          className="flex items-center justify-between rounded-lg border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-800"
        >
          <span>{notice}</span>
          <button type="button" aria-label="Dismiss Notification" onClick={() => setNotice("")}>
            ×
          </button>
        </div>
      ) : null}
      {!canEdit ? <p className="text-sm text-graphite">{READ_ONLY}</p> : null}
      {tab === "estimates" ? (
        <EstimatesTab
          state={estimateState}
          estimates={estimates.data ?? []}
          suppliers={suppliers.data ?? []}
          products={products.data ?? []}
          businessId={businessId}
          canEdit={canEdit}
          today={today}
          busy={busy}
          writes={actions.estimates}
          setNotice={setNotice}
          fail={fail}
          onCreateInvoice={(estimateId) => {
            switchTab("invoices");
            setInvoiceStartEstimate(estimateId);
          }}
        />
      ) : null}
      {tab === "invoices" ? (
        <InvoicesPanel
          businessId={businessId}
          initialEstimateId={invoiceStartEstimate}
          estimates={estimates.data ?? []}
          invoices={invoices.data ?? []}
          today={today}
          busy={busy}
          canEdit={canEdit}
          issue={actions.issueInvoice}
          payments={actions.payments}
          notice={setNotice}
        />
      ) : null}
      {tab === "payments" ? (
        <PaymentsPanel
          invoices={invoices.data ?? []}
          today={today}
          busy={busy}
          canEdit={canEdit}
          payments={actions.payments}
          notice={setNotice}
        />
      ) : null}
      {tab === "suppliers" ? (
        <SupplierLibrary
          suppliers={suppliers.data ?? []}
          products={products.data ?? []}
          canEdit={canEdit}
          busy={busy}
          writes={actions.suppliers}
          notice={setNotice}
        />
      ) : null}
      {tab === "history" ? (
        <section className="space-y-2">
          <h2 className="text-lg font-semibold">Audit history</h2>
          {history.isError ? <p>History could not be loaded.</p> : <FinanceEventHistory events={history.data ?? []} />}
        </section>
      ) : null}
    </div>
  );
}
