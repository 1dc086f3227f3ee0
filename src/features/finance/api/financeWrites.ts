// What every finance write shares: its request goes below the business's finance
// path, a failure without a text of its own reads as one sentence, and a change
// reads every finance list of the business again, since an estimate, an invoice,
// a payment or a price changes what the others show and the audit history.
import { apiRequest } from "@/lib/api";
import { writeOptions, type ResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import { financeBase, financeKeys } from "./financeApi";

export const ACTION_FAILED = "Unable to complete the action.";

/** A request below the business's finance path; a body travels as JSON, none is sent without one. */
export function sendFinance<T = unknown>(businessId: number, path: string, body?: unknown, method = "POST"): Promise<T> {
  return apiRequest<T>(
    `${financeBase(businessId)}${path}`,
    body === undefined ? { method } : { method, body: JSON.stringify(body) },
  );
}

/**
 * An action of the business's finance: once it went through, every finance list of the business is read
 * again. A preview too, which keeps nothing: the workspace refreshes after every action it runs.
 */
export function financeChange<TInput, TResult>(
  businessId: number,
  write: (input: TInput) => Promise<TResult>,
  failureText = ACTION_FAILED,
): WriteOptions<TInput, TResult> {
  return writeOptions({ write, failureText, refreshes: [financeKeys.business(businessId)] });
}

/** The running write of a business's write declaration (`estimateWrites.save`), as a panel is handed it. */
export type FinanceWrite<Declaration> = Declaration extends (businessId: number) => WriteOptions<infer TInput, infer TResult>
  ? ResourceWrite<TInput, TResult>
  : never;

/** The running writes of a set of declarations (`estimateWrites`), by the same names. */
export type FinanceWrites<Declarations> = { [Name in keyof Declarations]: FinanceWrite<Declarations[Name]> };
