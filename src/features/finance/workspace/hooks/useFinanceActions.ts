// The finance workspace's writes and what they share: one at a time (while one
// runs every control that changes something waits, and a write asked for
// meanwhile is dropped), starting one clears the banner and the notice, any
// failure goes to the one banner, and a success's notice clears itself.
import { useEffect, useState } from "react";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { useWriteGroup } from "@/records/writeGroup";
import { ACTION_FAILED } from "@/features/finance/api/financeWrites";
import { estimateWrites } from "@/features/finance/estimates/api/estimateWrites";
import { invoiceWrites } from "@/features/finance/invoices/api/invoiceWrites";
import { paymentWrites } from "@/features/finance/payments/api/paymentWrites";
import { supplierWrites } from "@/features/finance/supplier-library/api/supplierWrites";

export const NOTICE_MS = 4_500;

export function useFinanceActions(businessId: number) {
  const [notice, setNotice] = useState("");
  const [failure, setFailure] = useState("");
  // The banner's sentence for a failure without a text of its own; the deletion dialog keeps the write's own.
  const toBanner = { onFailure: (_text: string, reason: unknown) => setFailure(errorText(reason, ACTION_FAILED)) };
  const writes = {
    previewEstimate: useResourceWrite(estimateWrites.preview(businessId), toBanner),
    saveEstimate: useResourceWrite(estimateWrites.save(businessId), toBanner),
    approveEstimate: useResourceWrite(estimateWrites.approve(businessId), toBanner),
    reviseEstimate: useResourceWrite(estimateWrites.revise(businessId), toBanner),
    issueInvoice: useResourceWrite(invoiceWrites.issue(businessId), toBanner),
    recordPayment: useResourceWrite(paymentWrites.record(businessId), toBanner),
    reversePayment: useResourceWrite(paymentWrites.reverse(businessId), toBanner),
    addSupplier: useResourceWrite(supplierWrites.add(businessId), toBanner),
    updateSupplier: useResourceWrite(supplierWrites.update(businessId), toBanner),
    removeSupplier: useResourceWrite(supplierWrites.remove(businessId), toBanner),
    saveProduct: useResourceWrite(supplierWrites.saveProduct(businessId), toBanner),
    readPriceFile: useResourceWrite(supplierWrites.readPriceFile(businessId), toBanner),
    previewImport: useResourceWrite(supplierWrites.previewImport(businessId), toBanner),
    applyImport: useResourceWrite(supplierWrites.applyImport(businessId), toBanner),
  };
  const clearMessages = () => {
    setFailure("");
    setNotice("");
  };
  // One write at a time: while one runs every control that changes something waits, and one asked for meanwhile is dropped.
  const { busy, begin, guard: oneAtATime } = useWriteGroup(Object.values(writes), { onStart: clearMessages });

  useEffect(() => {
    if (!notice) return;
    const timer = window.setTimeout(() => setNotice(""), NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);

  return {
    busy,
    /** The banner's text: the latest failure, until a step starts or the tab changes. */
    failure,
    /** Shows a failure the page found itself (missing prices, a refused file) on the banner. */
    fail: setFailure,
    notice,
    setNotice,
    clearMessages,
    begin,
    estimates: {
      preview: oneAtATime(writes.previewEstimate),
      save: oneAtATime(writes.saveEstimate),
      approve: oneAtATime(writes.approveEstimate),
      revise: oneAtATime(writes.reviseEstimate),
    },
    issueInvoice: oneAtATime(writes.issueInvoice),
    payments: { record: oneAtATime(writes.recordPayment), reverse: oneAtATime(writes.reversePayment) },
    suppliers: {
      add: oneAtATime(writes.addSupplier),
      update: oneAtATime(writes.updateSupplier),
      remove: oneAtATime(writes.removeSupplier),
      saveProduct: oneAtATime(writes.saveProduct),
      readPriceFile: oneAtATime(writes.readPriceFile),
      previewImport: oneAtATime(writes.previewImport),
      applyImport: oneAtATime(writes.applyImport),
    },
  };
}

export type FinanceActions = ReturnType<typeof useFinanceActions>;
