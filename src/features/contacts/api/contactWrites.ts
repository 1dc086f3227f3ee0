/**
 * The contacts' writes. Each one refreshes every contacts list (all of them
 * sit under the "contacts" prefix); a delete leaves the cached lists at once
 * and comes back when the service refuses.
 */
import type { QueryClient } from "@tanstack/react-query";
import { writeOptions } from "@/records/resourceWrite";
import { createContact, deleteContact, restoreContact, updateContact, type Contact, type ContactBody } from "./contactsApi";
import { contactsKeys } from "./contactsQueries";

const EVERY_CONTACT_LIST = [contactsKeys.all];

async function leaveListsAtOnce(queryClient: QueryClient, contactId: number) {
  // An answer already under way must not bring the removed contact back.
  await queryClient.cancelQueries({ queryKey: contactsKeys.all });
  const remembered = queryClient.getQueriesData<Contact[]>({ queryKey: contactsKeys.all });
  queryClient.setQueriesData<Contact[]>({ queryKey: contactsKeys.all }, (list) =>
    list ? list.filter((contact) => contact.id !== contactId) : list,
  );
  return () => {
    for (const [key, list] of remembered) queryClient.setQueryData(key, list);
  };
}

export const contactWrites = {
  create: writeOptions({
    write: (body: ContactBody) => createContact(body),
    failureText: "Contact could not be created.",
    refreshes: EVERY_CONTACT_LIST,
  }),
  update: writeOptions({
    write: ({ contactId, body }: { contactId: number; body: ContactBody }) => updateContact(contactId, body),
    failureText: "Contact could not be saved.",
    refreshes: EVERY_CONTACT_LIST,
  }),
  remove: writeOptions({
    write: (contactId: number) => deleteContact(contactId),
    failureText: "Contact could not be deleted.",
    optimistic: leaveListsAtOnce,
    refreshes: EVERY_CONTACT_LIST,
  }),
  restore: writeOptions({
    write: (contactId: number) => restoreContact(contactId),
    failureText: "Contact could not be restored.",
    refreshes: EVERY_CONTACT_LIST,
  }),
};
