// Contact records for the tests of this feature.
import type { Contact } from "./api/contactsApi";

/** A customer in the personal workspace with nothing but a name, changed by `fields`. */
export function makeContact(id: number, name: string, fields: Partial<Contact> = {}): Contact {
  return {
    id,
    name,
    contact_type: "customer",
    phone: null,
    email: null,
    company: null,
    role: null,
    address: null,
    website: null,
    notes: null,
    businesses: [],
    archived_at: null,
    ...fields,
  };
}
