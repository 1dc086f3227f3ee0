// The inputs of a contact form, shared by the new-contact form and a card's edit form.
import { CONTACT_TYPES } from "../lib/contactTypes";
import type { ContactDraft } from "../lib/contactDraft";
import { formInputClass, formSelectClass } from "@/components/form";

export const EDIT_NOTES_MAX_LENGTH = 8000;

type TextField = Exclude<keyof ContactDraft, "business_ids" | "contact_type">;

interface ContactFieldsProps {
  draft: ContactDraft;
  onChange: (draft: ContactDraft) => void;
  /** The edit form's notes are a multi-line field of limited length. */
  multilineNotes?: boolean;
}

export function ContactFields({ draft, onChange, multilineNotes = false }: ContactFieldsProps) {
  const set = (field: keyof ContactDraft, value: string) => onChange({ ...draft, [field]: value });
  const text = (field: TextField, placeholder: string, type = "text") => (
    <input
      type={type}
      aria-label={placeholder}
      placeholder={placeholder}
      value={draft[field]}
      onChange={(event) => set(field, event.target.value)}
      className={formInputClass}
    />
  );

  return (
    <div className="grid gap-2">
      <div className="grid gap-2 sm:grid-cols-2 xl:grid-cols-4">
        {text("name", "Name")}
        <select
          aria-label="Contact type"
          value={draft.contact_type}
          onChange={(event) => set("contact_type", event.target.value)}
          className={formSelectClass}
        >
          {CONTACT_TYPES.map((type) => (
            <option key={type.value} value={type.value}>
              {type.label}
            </option>
          ))}
        </select>
        {text("company", "Company")}
        {text("role", "Role")}
      </div>
      <div className="grid gap-2 sm:grid-cols-3">
        {text("email", "Email", "email")}
        {text("phone", "Phone", "tel")}
        {text("website", "Website")}
      </div>
      <div className="grid gap-2 sm:grid-cols-2">
        {text("address", "Address")}
        {multilineNotes ? (
          <textarea
            aria-label="Notes"
            placeholder="Notes"
            rows={3}
            maxLength={EDIT_NOTES_MAX_LENGTH}
            value={draft.notes}
            onChange={(event) => set("notes", event.target.value)}
            className={formInputClass}
          />
        ) : (
          text("notes", "Notes")
        )}
      </div>
    </div>
  );
}
