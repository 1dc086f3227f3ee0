// Which contacts a member sees: the contacts page and the global search list them.
import { CONTACTS } from "../store/seed/contacts.mjs";
import { businessesOf } from "./businesses.mjs";
import { foldText } from "./foldText.mjs";

/** Whether the member sees the contact: a link to a business they work in, or their own personal one. */
function visibleTo(contact, user, sharedIds) {
  return contact.business_ids.some((id) => sharedIds.has(id)) || contact.owner_user_id === user.id;
}

/** The contacts a member sees, optionally narrowed by a folded search text (name, company, e-mail, phone). */
export function contactsSeenBy(store, customer, user, needle = "") {
  const sharedIds = new Set(
    businessesOf(store, customer, user)
      .filter((business) => !business.is_personal)
      .map((business) => business.id),
  );
  const folded = foldText(needle).trim();
  return store
    .table(CONTACTS)
    .where((contact) => contact.customer_id === customer.id && visibleTo(contact, user, sharedIds))
    .filter(
      (contact) =>
        !folded || [contact.name, contact.company, contact.email, contact.phone].some((text) => foldText(text).includes(folded)),
    );
}
