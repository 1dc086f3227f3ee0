// The operator console's customer accounts: the list, suspending and restoring
// a customer's access, the deletion preview and the permanent deletion. Only
// the operator may call them; every action lands in the audit trail.
import { HttpError, noContent } from "../../http.mjs";
import { t, validationFailure, fieldError } from "../../validation.mjs";
import { audited } from "./auditTrail.mjs";
import { PROTECTED_CUSTOMER, consoleCustomer, deletionPreview, removeCustomer } from "./customerRecords.mjs";

export const CUSTOMER_NOT_FOUND = "Customer not found.";
export const NAME_MISMATCH = "The confirmation name does not match the customer’s name.";
export const BACKUP_REQUIRED = "A verified final backup is required for this customer.";

// The typed name is compared exactly as sent: nothing is trimmed.
const ACCESS_CHANGE = {
  enabled: t.boolean({ required: true }),
  confirmation_name: t.string({ required: true }),
};
const DELETION = {
  confirmation_name: t.string({ required: true }),
  skip_backup: t.boolean(),
};

// Final backups made before deletions; kept for the life of the stand-in's data.
export const FINAL_BACKUPS = "console-final-backups";

function customerFor(store, id) {
  const customer = store.customers.get(id);
  if (!customer) throw new HttpError(404, CUSTOMER_NOT_FOUND);
  return customer;
}

function requireName(customer, confirmationName) {
  if (confirmationName !== customer.name) {
    throw validationFailure([fieldError(["body", "confirmation_name"], "value_error", NAME_MISMATCH)]);
  }
}

/**
 * Runs an operator's action on a customer that is not protected and whose
 * name was confirmed exactly; the audit trail records how it ended.
 */
function confirmedAction({ store, user, params, input }, action, run) {
  const customer = customerFor(store, params.id);
  return audited(store, { operator: user, action, customer }, () => {
    if (customer.is_protected === true) throw new HttpError(409, PROTECTED_CUSTOMER);
    requireName(customer, input.confirmation_name);
    return run(customer);
  });
}

/**
 * The guarded permanent deletion: refused while the preview names a blocker,
 * and made after a final backup unless a disposable test customer skips it.
 */
export function permanentlyDelete(store, customer, { skipBackup = false } = {}) {
  const preview = deletionPreview(store, customer);
  if (!preview.ready) throw new HttpError(409, preview.blockers[0]);
  if (skipBackup && !preview.can_skip_backup) throw new HttpError(409, BACKUP_REQUIRED);
  if (!skipBackup) {
    store
      .table(FINAL_BACKUPS)
      .insert({ customer_name: customer.name, resources: preview.resources, made_at: store.now().toISOString() });
  }
  removeCustomer(store, customer);
}

export const routes = [
  {
    method: "GET",
    path: "/console/customers",
    access: "operator",
    handler: ({ store }) => store.customers.all().map((customer) => consoleCustomer(store, customer)),
  },
  {
    method: "PATCH",
    path: "/console/customers/:id/enabled",
    access: "operator",
    body: ACCESS_CHANGE,
    handler: (context) => {
      const { store, input } = context;
      return confirmedAction(context, input.enabled ? "restore_access" : "suspend_access", (customer) => {
        customer.access_suspended_by_admin = !input.enabled;
        customer.access_changed_at = store.now().toISOString();
        return consoleCustomer(store, customer);
      });
    },
  },
  {
    method: "GET",
    path: "/console/customers/:id/deletion-preview",
    access: "operator",
    handler: ({ store, params }) => deletionPreview(store, customerFor(store, params.id)),
  },
  {
    method: "DELETE",
    path: "/console/customers/:id",
    access: "operator",
    body: DELETION,
    handler: (context) => {
      const { store, input } = context;
      return confirmedAction(context, "permanent_delete", (customer) => {
        permanentlyDelete(store, customer, { skipBackup: input.skip_backup === true });
        return noContent();
      });
    },
  },
];
