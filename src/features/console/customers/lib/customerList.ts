// Pure rules of the customer list: the count line and the search filter.
import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";

/** "<n> production customers" and, when there are test accounts, " · <n> test account(s)"; the whole list counts. */
export function customerCountLine(customers: readonly Pick<ConsoleCustomer, "is_test_customer">[]): string {
  const test = customers.filter((customer) => customer.is_test_customer).length;
  const production = customers.length - test;
  const line = `${production} production customers`;
  if (test === 0) return line;
  return `${line} · ${test} test ${test === 1 ? "account" : "accounts"}`;
}

/** True when the trimmed, lower-case text is empty or found in the name, e-mail or environment. */
export function matchesCustomerSearch(customer: Pick<ConsoleCustomer, "name" | "email" | "environment">, text: string): boolean {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return true;
  return [customer.name, customer.email, customer.environment].some(
    (value) => typeof value === "string" && value !== "" && value.toLowerCase().includes(wanted),
  );
}
