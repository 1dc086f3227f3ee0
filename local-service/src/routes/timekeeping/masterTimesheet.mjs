// The owner's master timesheet of a business: hours, pay and workers' comp
// premium of one week or month, worked out from the stored shifts and the
// effective-dated rates (the rule is in payFigures.mjs).
import { CLASS_CODES, TIME_ENTRIES } from "../../store/seed/timekeeping.mjs";
import { t } from "../../validation.mjs";
import { masterReport } from "./payFigures.mjs";
import { OWNER_ONLY, ratesOf } from "./rates.mjs";
import { resolveZone } from "../../shared/dates.mjs";
import { findBusiness } from "./timekeepingAccess.mjs";

const QUERY = {
  business_id: t.integer({ required: true }),
  period: t.enum(["week", "month"], { required: true }),
  start: t.date({ required: true }),
};

export const routes = [
  {
    method: "GET",
    path: "/timekeeping/master",
    ...OWNER_ONLY,
    query: QUERY,
    handler({ store, customer, queryInput }) {
      const business = findBusiness(store, customer, queryInput.business_id);
      const codes = store.table(CLASS_CODES).where((code) => code.business_id === business.id);
      return masterReport({
        entries: store.table(TIME_ENTRIES).where((entry) => entry.business_id === business.id),
        rates: ratesOf(store, business.id),
        zone: resolveZone(business.timezone),
        period: queryInput.period,
        start: queryInput.start,
        classNames: new Map(codes.map((code) => [code.id, `${code.code} — ${code.description}`])),
        names: new Map(store.usersOf(customer.id).map((user) => [user.tenant_user_id, user.full_name])),
      });
    },
  },
];
