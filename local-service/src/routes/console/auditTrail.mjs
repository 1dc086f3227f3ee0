// The access audit trail: one entry for every operator action on a customer,
// refused ones included. The console shows no trail; tests read it through a
// test-only route.
import { CONSOLE_AUDIT } from "../../store/seed/console.mjs";

/** Appends one entry: who did what to which customer, when, and how it ended. */
export function recordAudit(store, { operator, action, customer, outcome, detail = null }) {
  return store.table(CONSOLE_AUDIT).insert({
    operator_id: operator.id,
    operator_email: operator.email,
    action,
    customer_id: customer?.id ?? null,
    customer_name: customer?.name ?? null,
    at: store.now().toISOString(),
    outcome,
    detail,
  });
}

/**
 * Runs an operator action and records its outcome: "succeeded", or "refused"
 * with the refusal's detail (the refusal is passed on unchanged).
 */
export async function audited(store, { operator, action, customer }, run) {
  try {
    const result = await run();
    recordAudit(store, { operator, action, customer, outcome: "succeeded" });
    return result;
  } catch (error) {
    if (typeof error?.status === "number") {
      recordAudit(store, { operator, action, customer, outcome: "refused", detail: error.detail ?? null });
    }
    throw error;
  }
}

export const routes = [];

export const testRoutes = [
  {
    method: "GET",
    path: "/console/audit",
    handler: ({ store }) => store.table(CONSOLE_AUDIT).all(),
  },
];
