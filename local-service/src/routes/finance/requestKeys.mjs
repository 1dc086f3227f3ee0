// Writes that must never happen twice (invoices, payments, reversals) carry a
// request key. The first request stores its write under the key; a repeat with
// the same key and the same fields answers that write again instead of making a
// second one, even when the first answer was lost on the way.
import { HttpError } from "../../http.mjs";
import { REQUEST_KEYS } from "../../store/seed/finance.mjs";
import { t } from "../../validation.mjs";

export const REQUEST_KEY = t.string({ required: true, trim: true, min: 1, max: 100 });

export const KEY_REUSED = "This request key was already used for a different request. Reload and try again.";

const fingerprint = (fields) => JSON.stringify(Object.entries(fields).sort(([a], [b]) => (a < b ? -1 : 1)));

/**
 * The id of the record an earlier request with this key wrote, or null for a new key.
 * `fields` are what the request asks for (its target and cleaned body without the key).
 */
export function earlierWrite(store, businessId, scope, requestKey, fields) {
  const entry = store
    .table(REQUEST_KEYS)
    .where((key) => key.business_id === businessId && key.scope === scope && key.request_key === requestKey)[0];
  if (!entry) return null;
  if (entry.fingerprint !== fingerprint(fields)) throw new HttpError(409, KEY_REUSED);
  return entry.record_id;
}

export function rememberWrite(store, customerId, businessId, scope, requestKey, fields, recordId) {
  store.table(REQUEST_KEYS).insert({
    customer_id: customerId,
    business_id: businessId,
    scope,
    request_key: requestKey,
    fingerprint: fingerprint(fields),
    record_id: recordId,
  });
}
