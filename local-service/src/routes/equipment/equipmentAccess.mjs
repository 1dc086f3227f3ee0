// Who reaches the equipment register and which records: the equipment area, and
// the records of the businesses the user works in.
import { HttpError } from "../../http.mjs";
import { workedBusinessIds } from "../../shared/businesses.mjs";
import { EQUIPMENT } from "../../store/seed/equipment.mjs";

export const EQUIPMENT_AREA = { role: "employee", area: "equipment", refusal: "Your Owner has not granted access to equipment." };

/** The user's equipment with the id of the path; 404 otherwise (also for another customer's). */
export function findEquipment({ store, customer, user, params }) {
  const record = store.table(EQUIPMENT).get(params.id);
  if (!record || record.customer_id !== customer.id || !workedBusinessIds(store, customer, user).has(record.business_id)) {
    throw new HttpError(404, "Equipment not found.");
  }
  return record;
}
