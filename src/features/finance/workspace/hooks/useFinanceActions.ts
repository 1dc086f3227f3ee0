// The one road of every finance change: one action at a time, the business's
// finance lists refreshed after a success, the failure's message kept for the banner.
import { useCallback, useEffect, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import { financeBase, financeKeys } from "@/features/finance/api/financeApi";

export const ACTION_FAILED = "Unable to complete the action.";
export const NOTICE_MS = 4_500;

export type FinanceAction = () => Promise<unknown>;
export type RunFinanceAction = (action: FinanceAction) => Promise<void>;
export type SendFinanceRequest = <T = unknown>(path: string, body?: unknown, method?: string) => Promise<T>;

function messageOf(failure: unknown): string {
  return failure instanceof Error && failure.message ? failure.message : ACTION_FAILED;
}

export function useFinanceActions(businessId: number) {
  const queryClient = useQueryClient();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [notice, setNotice] = useState("");
  // A ref, not the state: two presses in one frame both see the state as idle.
  const running = useRef(false);

  useEffect(() => {
    if (!notice) return;
    const timer = window.setTimeout(() => setNotice(""), NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [notice]);

  const sendFinanceRequest: SendFinanceRequest = useCallback(
    <T>(path: string, body?: unknown, method = "POST") =>
      apiRequest<T>(
        `${financeBase(businessId)}${path}`,
        body === undefined ? { method } : { method, body: JSON.stringify(body) },
      ),
    [businessId],
  );

  const runFinanceAction: RunFinanceAction = useCallback(
    async (action) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      setError("");
      setNotice("");
      try {
        await action();
        await queryClient.invalidateQueries({ queryKey: financeKeys.business(businessId) });
      } catch (failure) {
        setError(messageOf(failure));
        throw failure;
      } finally {
        running.current = false;
        setBusy(false);
      }
    },
    [businessId, queryClient],
  );

  /** The runner as panels use it: a failure is already on the banner, so it is not thrown again. */
  const run: RunFinanceAction = useCallback((action) => runFinanceAction(action).catch(() => undefined), [runFinanceAction]);

  return { busy, error, setError, notice, setNotice, run, runFinanceAction, send: sendFinanceRequest };
}

/** What a panel that writes through the workspace gets of it: the busy flag, the runner, the request and the notice. */
export interface FinanceActionProps {
  busy: boolean;
  send: SendFinanceRequest;
  run: RunFinanceAction;
}

/** The billing panels' inputs besides their records: the business's today, the edit right and the notice. */
export interface BillingPanelProps extends FinanceActionProps {
  today: string;
  canEdit: boolean;
  notice: (text: string) => void;
}
