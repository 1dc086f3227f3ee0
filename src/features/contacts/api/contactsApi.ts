/**
 * The contacts of the user's workspaces as the service keeps them, and the five
 * calls on /contacts. Text search is the service's; each call rejects with the
 * request's ApiError, whose message can be shown as it is.
 */
import { apiRequest } from "@/lib/api";

export interface ContactBusinessLink {
  id: number;
  name: string;
  /** "#" and six hex digits. */
  color: string;
}

/** What the user types about a contact: the fields of the forms, as stored. */
export interface ContactDetails {
  /** Never empty. */
  name: string;
  /** A key of CONTACT_TYPES; any other reads as "Other". */
  contact_type: string;
  phone: string | null;
  email: string | null;
  company: string | null;
  role: string | null;
  /** May hold several lines. */
  address: string | null;
  website: string | null;
  /** May hold several lines. */
  notes: string | null;
}

export interface Contact extends ContactDetails {
  id: number;
  /** An empty list means the contact lives in the personal workspace. */
  businesses: ContactBusinessLink[];
  archived_at: string | null;
}

/** The JSON of a create or an update, as `contactBody` builds it. */
export interface ContactBody extends ContactDetails {
  business_ids: number[];
}

export interface ContactsQuery {
  search: string;
  /** "all" or a type key. */
  contactType: string;
  includeArchived: boolean;
}

/** The list's path: search, type and archived flag in this order, each only when it narrows. */
export function contactsPath({ search, contactType, includeArchived }: ContactsQuery): string {
  const params = new URLSearchParams();
  const text = search.trim();
  if (text) params.set("search", text);
  if (contactType && contactType !== "all") params.set("contact_type", contactType);
  if (includeArchived) params.set("include_archived", "true");
  const query = params.toString();
  return query ? `/contacts?${query}` : "/contacts";
}

export function getContacts(query: ContactsQuery, signal?: AbortSignal): Promise<Contact[]> {
  return apiRequest<Contact[]>(contactsPath(query), { signal });
}

export async function createContact(body: ContactBody): Promise<void> {
  await apiRequest("/contacts", { method: "POST", body: JSON.stringify(body) });
}

export async function updateContact(contactId: number, body: ContactBody): Promise<void> {
  await apiRequest(`/contacts/${contactId}`, { method: "PATCH", body: JSON.stringify(body) });
}

export async function deleteContact(contactId: number): Promise<void> {
  await apiRequest(`/contacts/${contactId}`, { method: "DELETE" });
}

export async function restoreContact(contactId: number): Promise<void> {
  await apiRequest(`/contacts/${contactId}/restore`, { method: "POST" });
}
