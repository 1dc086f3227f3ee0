/** The contact form's values and the body it saves. */
import type { EmployeeContact } from "../api/employeeRecordApi";

export type ContactForm = Record<keyof EmployeeContact, string>;

export const CONTACT_FIELDS = [
  "contact_email",
  "phone",
  "mailing_address",
  "hire_date",
  "emergency_contact_name",
  "emergency_contact_phone",
] as const satisfies readonly (keyof EmployeeContact)[];

/** The stored values as the form shows them: null as empty, a missing contact e-mail as the sign-in e-mail. */
export function contactForm(contact: EmployeeContact, signInEmail: string): ContactForm {
  const form = Object.fromEntries(CONTACT_FIELDS.map((field) => [field, contact[field] ?? ""])) as ContactForm;
  if (contact.contact_email === null) form.contact_email = signInEmail;
  return form;
}

/** Every field trimmed, an empty result as null. */
export function contactBody(form: ContactForm): EmployeeContact {
  return Object.fromEntries(CONTACT_FIELDS.map((field) => [field, form[field].trim() || null])) as unknown as EmployeeContact;
}
