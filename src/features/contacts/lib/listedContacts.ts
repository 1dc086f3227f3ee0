/**
 * The listed contacts of the page: the list answer in its order, those of the
 * view (archived or not) under the chosen letter. A contact's initials are
 * worked out once and kept with the contact object, which the query cache
 * keeps while the record is unchanged: pressing letter after letter on a book
 * of thousands only compares letters.
 */
import type { Contact } from "../api/contactsApi";
import { nameInitials } from "./matchesNameInitial";

const initialsByContact = new WeakMap<Contact, readonly string[]>();

function initialsOf(contact: Contact): readonly string[] {
  let initials = initialsByContact.get(contact);
  if (initials === undefined) {
    initials = nameInitials(contact.name);
    initialsByContact.set(contact, initials);
  }
  return initials;
}

export function listedContacts(contacts: readonly Contact[], showArchived: boolean, letter: string | null): Contact[] {
  return contacts.filter(
    (contact) => (contact.archived_at !== null) === showArchived && (letter === null || initialsOf(contact).includes(letter)),
  );
}
