// The finance lists of one business: keys, paths and their queries.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { Estimate, FinanceEvent, Invoice, SavedMessage, Supplier, SupplierProduct } from "./financeRecords";

export const financeKeys = {
  business: (businessId: number) => ["finance", businessId] as const,
  suppliers: (businessId: number) => ["finance", businessId, "suppliers"] as const,
  products: (businessId: number) => ["finance", businessId, "products"] as const,
  estimates: (businessId: number) => ["finance", businessId, "estimates"] as const,
  invoices: (businessId: number) => ["finance", businessId, "invoices"] as const,
  history: (businessId: number) => ["finance", businessId, "history"] as const,
  messages: (businessId: number) => ["finance", businessId, "messages"] as const,
  projects: (businessId: number) => ["finance-projects", businessId] as const,
};

/** The path of the business's finance endpoints; every finance request starts with it. */
export function financeBase(businessId: number): string {
  return `/finance/businesses/${businessId}`;
}

function listOptions<T>(key: readonly unknown[], path: string) {
  return queryOptions({ queryKey: key, queryFn: () => apiRequest<T[]>(path) });
}

export const financeQueries = {
  suppliers: (businessId: number) =>
    listOptions<Supplier>(financeKeys.suppliers(businessId), `${financeBase(businessId)}/suppliers`),
  products: (businessId: number) =>
    listOptions<SupplierProduct>(financeKeys.products(businessId), `${financeBase(businessId)}/products`),
  estimates: (businessId: number) =>
    listOptions<Estimate>(financeKeys.estimates(businessId), `${financeBase(businessId)}/estimates`),
  invoices: (businessId: number) => listOptions<Invoice>(financeKeys.invoices(businessId), `${financeBase(businessId)}/invoices`),
  history: (businessId: number) =>
    listOptions<FinanceEvent>(financeKeys.history(businessId), `${financeBase(businessId)}/history`),
  messages: (businessId: number) =>
    listOptions<SavedMessage>(financeKeys.messages(businessId), `${financeBase(businessId)}/messages`),
};

export function useFinanceList<T>(options: ReturnType<typeof listOptions<T>>, enabled = true) {
  return useQuery({ ...options, enabled });
}
