/**
 * The contacts list in the query cache: one entry per search text (as typed),
 * type filter and archived flag, all under the "contacts" prefix that every
 * write invalidates.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import type { QueryReaderOptions } from "@/lib/queryReader";
import { getContacts, type Contact } from "./contactsApi";

export const contactsKeys = {
  all: ["contacts"] as const,
  list: (search: string, contactType: string, showArchived: boolean) => ["contacts", search, contactType, showArchived] as const,
};

export function contactsListOptions(search: string, contactType: string, showArchived: boolean) {
  return queryOptions({
    queryKey: contactsKeys.list(search, contactType, showArchived),
    queryFn: ({ signal }) => getContacts({ search, contactType, includeArchived: showArchived }, signal),
  });
}

type ContactsListKey = ReturnType<typeof contactsKeys.list>;

export function useContacts(
  search: string,
  contactType: string,
  showArchived: boolean,
  options: QueryReaderOptions<Contact[], ContactsListKey> = {},
) {
  return useQuery({ ...contactsListOptions(search, contactType, showArchived), ...options });
}
