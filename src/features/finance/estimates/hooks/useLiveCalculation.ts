// The live calculation: after 300 ms without an edit the service calculates the
// draft. A newer run drops the pending wait and aborts the request under way, and
// a superseded run changes nothing.
import { useEffect } from "react";
import { apiRequest } from "@/lib/api";
import { errorText } from "@/lib/errorText";
import type { EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { financeBase } from "@/features/finance/api/financeApi";
import { calculationBody } from "@/features/finance/lib/estimateRules";
import type { EstimateState } from "./useEstimateState";

export const CALCULATION_PAUSE_MS = 300;
export const CALCULATION_FAILED = "Check the amounts to update the total.";

export function useLiveCalculation(state: EstimateState, businessId: number, canEdit: boolean) {
  const { editorOpen, current, draft, changed, dispatch } = state;
  const approved = current?.status === "approved";

  useEffect(() => {
    if (!editorOpen || approved || !canEdit || (current !== null && !changed)) {
      dispatch({ type: "calculationStopped" });
      return undefined;
    }
    const controller = new AbortController();
    dispatch({ type: "calculationStarted" });
    const timer = window.setTimeout(async () => {
      try {
        const answer = await apiRequest<EstimateSnapshot>(`${financeBase(businessId)}/estimates/preview`, {
          method: "POST",
          body: JSON.stringify(calculationBody(draft)),
          signal: controller.signal,
        });
        if (!controller.signal.aborted) dispatch({ type: "calculated", snapshot: answer });
      } catch (failure) {
        if (!controller.signal.aborted) dispatch({ type: "calculationFailed", error: errorText(failure, CALCULATION_FAILED) });
      }
    }, CALCULATION_PAUSE_MS);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [editorOpen, approved, canEdit, current, changed, draft, businessId, dispatch]);
}
