// Workers' compensation class codes of a business. Everyone reads the active
// ones (the time clock asks for them); only the owner keeps them. A code that
// shifts recorded is retired instead of deleted, so their history keeps it.
import { HttpError, created, noContent } from "../../http.mjs";
import { scopedFind } from "../../access.mjs";
import { CLASS_CODES, TIME_ENTRIES } from "../../store/seed/timekeeping.mjs";
import { t } from "../../validation.mjs";
import { BUSINESS_NOT_FOUND, findBusiness } from "./timekeepingAccess.mjs";
import { workBusinessIds } from "../../shared/businesses.mjs";

const OWNER_ONLY = { role: "owner", area: "timekeeping", refusal: "Only the owner can change class codes." };
const CODE_NOT_FOUND = "Class code not found.";
const CLASS_CODE = {
  code: t.string({ required: true, trim: true, max: 64 }),
  description: t.string({ required: true, trim: true, max: 500 }),
};

const publicCode = ({ customer_id: _customer, ...code }) => code;

function refuseDuplicate(store, businessId, code, exceptId = null) {
  const taken = store
    .table(CLASS_CODES)
    .where(
      (entry) => entry.business_id === businessId && entry.id !== exceptId && entry.code.toLowerCase() === code.toLowerCase(),
    );
  if (taken.length > 0) throw new HttpError(409, "This business already has that class code.");
}

export const routes = [
  {
    method: "GET",
    path: "/timekeeping/class-codes",
    role: "employee",
    area: "timekeeping",
    query: { business_id: t.integer({ required: true }), include_inactive: t.boolean({ default: false }) },
    handler({ store, customer, user, queryInput }) {
      // The time clock reads the codes of a business the worker punches in.
      const business = findBusiness(store, customer, queryInput.business_id);
      if (!workBusinessIds(store, customer, user).has(business.id)) throw new HttpError(404, BUSINESS_NOT_FOUND);
      return store
        .table(CLASS_CODES)
        .where((code) => code.business_id === business.id && (queryInput.include_inactive || code.is_active))
        .sort((a, b) => a.code.localeCompare(b.code))
        .map(publicCode);
    },
  },
  {
    method: "POST",
    path: "/timekeeping/class-codes",
    ...OWNER_ONLY,
    query: { business_id: t.integer({ required: true }) },
    body: CLASS_CODE,
    handler({ store, customer, queryInput, input }) {
      const business = findBusiness(store, customer, queryInput.business_id);
      refuseDuplicate(store, business.id, input.code);
      return created(
        publicCode(
          store.table(CLASS_CODES).insert({ customer_id: customer.id, business_id: business.id, ...input, is_active: true }),
        ),
      );
    },
  },
  {
    method: "PUT",
    path: "/timekeeping/class-codes/:id",
    ...OWNER_ONLY,
    body: CLASS_CODE,
    handler({ store, customer, params, input }) {
      const code = scopedFind(store.table(CLASS_CODES), customer, params.id, CODE_NOT_FOUND);
      refuseDuplicate(store, code.business_id, input.code, code.id);
      return publicCode(Object.assign(code, input));
    },
  },
  {
    method: "DELETE",
    path: "/timekeeping/class-codes/:id",
    ...OWNER_ONLY,
    handler({ store, customer, params }) {
      const code = scopedFind(store.table(CLASS_CODES), customer, params.id, CODE_NOT_FOUND);
      const used = store.table(TIME_ENTRIES).where((entry) => entry.class_code_id === code.id).length > 0;
      if (used) code.is_active = false;
      else store.table(CLASS_CODES).delete(code.id);
      return noContent();
    },
  },
];
