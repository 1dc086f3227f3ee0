import { useState, type FormEvent } from "react";
import { ErrorNotice, Field, Notice, formInputClass, primaryButtonClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { useEmployeeContact, type EmployeeContact } from "../api/employeeRecordApi";
import { employeeWrites } from "../api/employeeWrites";
import { contactBody, contactForm, type ContactForm } from "../lib/contactForm";
import { LoadFailure } from "./LoadFailure";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

interface ContactSectionProps {
  userId: string;
  email: string;
  saved: boolean;
  onSaving: () => void;
  onSaved: () => void;
}

/** The "Contact" section: contact and emergency details, saved all at once. */
export function EmployeeContactSection({ userId, email, ...status }: ContactSectionProps) {
  const contact = useEmployeeContact(userId);

  return (
    <section aria-labelledby="employee-contact-heading" className="space-y-4">
      <h3 id="employee-contact-heading" className="text-lg font-semibold text-ink">
        Contact
      </h3>
      {contact.isPending ? <p className="text-sm text-graphite">Loading contact…</p> : null}
      {contact.isError ? (
        <LoadFailure
          lead="Unable to load contact. "
          error={contact.error}
          retryLabel="Retry Contact"
          onRetry={() => void contact.refetch()}
        />
      ) : null}
      {contact.data ? <ContactFormView userId={userId} initial={contactForm(contact.data, email)} {...status} /> : null}
    </section>
  );
}

interface ContactFormViewProps extends Omit<ContactSectionProps, "email"> {
  initial: ContactForm;
}

function ContactFormView({ userId, initial, saved, onSaving, onSaved }: ContactFormViewProps) {
  const [form, setForm] = useState(initial);
  const write = useResourceWrite(employeeWrites.saveContact, { onSuccess: onSaved });
  const saving = write.isPending;
  const input = (field: keyof EmployeeContact) => ({
    className: formInputClass,
    value: form[field],
    onChange: (event: { target: { value: string } }) => setForm((current) => ({ ...current, [field]: event.target.value })),
  });

  async function save(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    onSaving();
    await write.run({ userId, contact: contactBody(form) });
  }

  return (
    <form onSubmit={save} noValidate className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Contact Email">
          <input type="email" maxLength={255} autoComplete="off" {...input("contact_email")} />
        </Field>
        <Field label="Phone">
          <input type="tel" maxLength={60} {...input("phone")} />
        </Field>
        <div className="sm:col-span-2">
          <Field label="Mailing Address">
            <textarea rows={2} maxLength={1000} {...input("mailing_address")} />
          </Field>
        </div>
        <Field label="Hire Date">
          <input type="date" {...input("hire_date")} />
        </Field>
        <Field label="Emergency Contact">
          <input type="text" maxLength={200} {...input("emergency_contact_name")} />
        </Field>
        <Field label="Emergency Phone">
          <input type="tel" maxLength={60} {...input("emergency_contact_phone")} />
        </Field>
      </div>
      <button type="submit" className={primaryButtonClass + DISABLED} disabled={saving}>
        {saving ? "Saving…" : "Save Contact"}
      </button>
      {write.error ? <ErrorNotice>{write.error}</ErrorNotice> : null}
      {saved ? <Notice>Contact Saved</Notice> : null}
    </form>
  );
}
