/**
 * The values of a contact form and the body they are sent as. Every field but
 * the workspace choice is text as typed; the body trims it and sends an empty
 * optional field as null.
 */
import { isBlankText } from "@/lib/blankText";
import type { Contact, ContactBody } from "../api/contactsApi";

export interface ContactDraft {
  name: string;
  contact_type: string;
  phone: string;
  email: string;
  company: string;
  role: string;
  address: string;
  website: string;
  notes: string;
  business_ids: number[];
}

const OPTIONAL_TEXT_FIELDS = ["phone", "email", "company", "role", "address", "website", "notes"] as const;
type OptionalTextField = (typeof OPTIONAL_TEXT_FIELDS)[number];

/** The new-contact form as it starts: a customer in the personal workspace. */
export function emptyContactDraft(): ContactDraft {
  return {
    name: "",
    contact_type: "customer",
    phone: "",
    email: "",
    company: "",
    role: "",
    address: "",
    website: "",
    notes: "",
    business_ids: [],
  };
}

/** The edit form of a stored contact. */
export function contactDraftFromRecord(contact: Contact): ContactDraft {
  const draft: ContactDraft = {
    ...emptyContactDraft(),
    name: contact.name ?? "",
    contact_type: contact.contact_type,
    business_ids: contact.businesses.map((business) => business.id),
  };
  for (const field of OPTIONAL_TEXT_FIELDS) draft[field] = contact[field] ?? "";
  return draft;
}

/**
 * The JSON of a create or update, or null when the trimmed name is empty: such
 * a form is never sent. The workspace choice goes as it stands: the personal
 * workspace is already the personal business's id, or no id at all.
 */
export function contactBody(draft: ContactDraft): ContactBody | null {
  const name = draft.name.trim();
  if (isBlankText(name)) return null;
  const details = Object.fromEntries(OPTIONAL_TEXT_FIELDS.map((field) => [field, draft[field].trim() || null]));
  return {
    name,
    contact_type: draft.contact_type,
    ...(details as Record<OptionalTextField, string | null>),
    business_ids: draft.business_ids.map(Number),
  };
}
