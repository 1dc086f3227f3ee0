// A contracting business's size in the stand-in, as the page sweeps grow it:
// at 1× the demo customer gets 2,000 projects with 20,000 items, 5,000 leads,
// 5,000 contacts, 2,000 equipment records, 1,000 employees with a shift on
// each of the last 3 days, 2,000 subcontractors, 1,000 command-center items,
// 2,000 history events, 500 improvements, documents, field forms and finance
// events, 200 announcements, 300 reservations and 2,000 scheduled lead
// follow-ups; at 10× ten times each.
import { seedContext } from "../../local-service/src/store/seed/context.mjs";
import { SEED_MODULES } from "../../local-service/src/store/seed/index.mjs";
import { control } from "./pageBench.mjs";

/** The customer the growth is for: the demo business. */
export const GROWN_CUSTOMER = 1;

// The growth at 1×: routes of the stand-in's test controls, and the seed modules' own growth for the rest.
const ROUTE_GROWTH = [
  ["/api/v1/__test__/projects/grow", { count: 2000, items: 20_000 }],
  ["/api/v1/__test__/leads/grow", { count: 5000 }],
  ["/api/v1/__test__/equipment/grow", { count: 2000 }],
  ["/api/v1/__test__/command-center/grow", { count: 1000 }],
  ["/api/v1/__test__/feedback/grow", { count: 500 }],
  ["/api/v1/__test__/timeline/grow", { count: 2000 }],
  ["/api/v1/__test__/calendar/equipment-reservations/grow", { count: 300 }],
];
const SEED_GROWTH = {
  contacts: 5000,
  "subcontractor-records": 2000,
  "company-documents": 500,
  "field-forms": 500,
  finance: 500,
  announcements: 200,
  "lead-follow-ups": 2000,
};
const EMPLOYEES = 1000;
const WORKFORCE_CHUNK = 5000;

/** Resets the stand-in at `origin` (its in-process `store`) and grows it to `scale` times the business above. */
export async function growBusiness(origin, store, scale) {
  await control(origin, "POST", "/__control/reset");
  for (const [route, body] of ROUTE_GROWTH) {
    await control(origin, "POST", route, Object.fromEntries(Object.entries(body).map(([key, value]) => [key, value * scale])));
  }
  const context = seedContext(store.now());
  for (const module of SEED_MODULES) {
    if (SEED_GROWTH[module.name])
      module.grow(store, context, { count: SEED_GROWTH[module.name] * scale, customerId: GROWN_CUSTOMER });
  }
  for (let left = EMPLOYEES * scale; left > 0; left -= WORKFORCE_CHUNK) {
    await control(origin, "POST", "/api/v1/__test__/timekeeping/workforce", {
      employees: Math.min(left, WORKFORCE_CHUNK),
      days: 3,
    });
  }
}
