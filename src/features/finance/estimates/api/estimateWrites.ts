// The estimates' writes. Each is made for one business, as its lists are.
import type { Estimate, EstimateApproval, EstimateDraft, EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { financeChange, sendFinance } from "@/features/finance/api/financeWrites";

/** A draft and where it is saved: as a change order of an approved estimate, over the estimate it opened, or as a new one. */
export interface EstimateSave {
  draft: EstimateDraft;
  estimateId: number | null;
  changeOrderParent: number | null;
}

export const estimateWrites = {
  /** The service's calculation of the draft for the preview dialog. */
  preview: (businessId: number) =>
    financeChange(businessId, (draft: EstimateDraft) => sendFinance<EstimateSnapshot>(businessId, "/estimates/preview", draft)),
  save: (businessId: number) =>
    financeChange(businessId, ({ draft, estimateId, changeOrderParent }: EstimateSave) => {
      if (changeOrderParent !== null)
        return sendFinance<Estimate>(businessId, `/estimates/${changeOrderParent}/change-orders`, draft);
      if (estimateId !== null) return sendFinance<Estimate>(businessId, `/estimates/${estimateId}`, draft, "PUT");
      return sendFinance<Estimate>(businessId, "/estimates", draft);
    }),
  approve: (businessId: number) =>
    financeChange(businessId, ({ estimateId, approval }: { estimateId: number; approval: EstimateApproval }) =>
      sendFinance<Estimate>(businessId, `/estimates/${estimateId}/approve`, approval),
    ),
  revise: (businessId: number) =>
    financeChange(businessId, (estimateId: number) => sendFinance<Estimate>(businessId, `/estimates/${estimateId}/revise`)),
};
