// Effective-dated pay and workers' comp rates of a business, kept by the owner:
// an hourly base pay per employee (`user_id`, the worker's number) or a premium
// per $100 of payroll per class code. A new rate never replaces an earlier one;
// the amount is kept exactly as it was sent and listed in the order of saving.
import { created } from "../../http.mjs";
import { CLASS_CODES } from "../../store/seed/timekeeping.mjs";
import { RATES } from "../../store/seed/timekeepingRates.mjs";
import { fieldError, t, validationFailure, valueError } from "../../validation.mjs";
import { checkDecimal } from "../../shared/estimateMath.mjs";
import { PAY_PLACES, PREMIUM_PLACES, RATE_MAX } from "./payFigures.mjs";
import { findBusiness } from "./timekeepingAccess.mjs";

export const OWNER_ONLY = {
  role: "owner",
  area: "timekeeping",
  refusal: "Only the owner can see payroll and workers’ comp figures.",
};
const RATE = {
  user_id: t.integer({ nullable: true }),
  class_code_id: t.integer({ nullable: true }),
  effective_on: t.date({ required: true }),
  amount: t.any({ required: true }),
};

export const publicRate = ({ customer_id: _customer, ...rate }) => rate;

/** The business's rates in the order they were saved. */
export const ratesOf = (store, businessId) =>
  store
    .table(RATES)
    .where((rate) => rate.business_id === businessId)
    .sort((a, b) => a.id - b.id);

/** The 422 errors of a rate: one subject that belongs here, an amount of the right precision. */
function rateErrors(store, customer, business, input) {
  const errors = [];
  const pay = input.user_id != null;
  if (pay === (input.class_code_id != null)) {
    errors.push(valueError(["body", pay ? "class_code_id" : "user_id"], "Choose either an employee or a class code."));
    return errors;
  }
  if (pay && !store.usersOf(customer.id).some((user) => user.tenant_user_id === input.user_id)) {
    errors.push(valueError(["body", "user_id"], "Choose an employee of this workspace."));
  }
  const code = pay ? null : store.table(CLASS_CODES).get(input.class_code_id);
  if (!pay && (!code || code.business_id !== business.id)) {
    errors.push(valueError(["body", "class_code_id"], "Choose a class code of this business."));
  }
  const amount = typeof input.amount === "number" ? String(input.amount) : input.amount;
  if (typeof amount !== "string")
    errors.push(fieldError(["body", "amount"], "decimal_parsing", "Input should be a valid decimal"));
  else checkDecimal(errors, ["body", "amount"], amount, pay ? PAY_PLACES : PREMIUM_PLACES, RATE_MAX);
  return errors;
}

export const routes = [
  {
    method: "GET",
    path: "/timekeeping/rates",
    ...OWNER_ONLY,
    query: { business_id: t.integer({ required: true }) },
    handler({ store, customer, queryInput }) {
      return ratesOf(store, findBusiness(store, customer, queryInput.business_id).id).map(publicRate);
    },
  },
  {
    method: "POST",
    path: "/timekeeping/rates",
    ...OWNER_ONLY,
    query: { business_id: t.integer({ required: true }) },
    body: RATE,
    handler({ store, customer, queryInput, input }) {
      const business = findBusiness(store, customer, queryInput.business_id);
      const errors = rateErrors(store, customer, business, input);
      if (errors.length > 0) throw validationFailure(errors);
      const pay = input.user_id != null;
      const rate = store.table(RATES).insert({
        customer_id: customer.id,
        business_id: business.id,
        user_id: pay ? input.user_id : null,
        class_code_id: pay ? null : input.class_code_id,
        amount: typeof input.amount === "number" ? String(input.amount) : input.amount,
        effective_on: input.effective_on,
        created_at: store.now().toISOString(),
      });
      return created(publicRate(rate));
    },
  },
];
