import { useState, type FormEvent, type ReactNode } from "react";
import { ChevronDown, ChevronUp, Mail, Pencil, Phone, Save, Trash2, X } from "lucide-react";
import type { Business } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Contact } from "../api/contactsApi";
import { contactWrites } from "../api/contactWrites";
import { contactBody, contactDraftFromRecord, type ContactDraft } from "../lib/contactDraft";
import { contactTypeLabel } from "../lib/contactTypes";
import { ContactFields } from "./ContactFields";
import { ContactWorkspacePicker } from "./ContactWorkspacePicker";
import { ErrorNotice, secondaryButtonClass, BusyButton, BusySpinner } from "@/components/form";
import { disabledLook, iconButtonClass } from "./contactStyles";

export interface ContactCardProps {
  contact: Contact;
  businesses: Business[];
  isExpanded: boolean;
  isEditing: boolean;
  onToggleExpanded: () => void;
  onEdit: () => void;
  onCancelEdit: () => void;
  /** The service took the edit. */
  onSaved: () => void;
  onDelete: () => void;
  /** The service restored the contact. */
  onRestored: () => void;
  isDeleting: boolean;
}

function Chip({ color, children }: { color?: string; children: ReactNode }) {
  return (
    <span className="inline-flex max-w-full items-center gap-1.5 rounded-full border border-ink/10 bg-linen px-2.5 py-0.5 text-xs font-semibold text-graphite">
      {color && <span aria-hidden="true" className="size-2 shrink-0 rounded-full" style={{ backgroundColor: color }} />}
      <span className="min-w-0 truncate">{children}</span>
    </span>
  );
}

function Detail({ label, value }: { label: string; value: string | null }) {
  return (
    <div className="min-w-0">
      <dt className="text-xs font-semibold tracking-wide text-graphite uppercase">{label}</dt>
      <dd className="mt-0.5 text-sm break-words whitespace-pre-line text-ink">{value || "Not recorded"}</dd>
    </div>
  );
}

/** One contact of the address book: a summary with its details on demand, or its edit form. */
export function ContactCard(props: ContactCardProps) {
  const { contact, businesses, isEditing } = props;
  const [draft, setDraft] = useState<ContactDraft>(() => contactDraftFromRecord(contact));
  const update = useResourceWrite(contactWrites.update, { onSuccess: props.onSaved });
  const restore = useResourceWrite(contactWrites.restore, { onSuccess: props.onRestored });
  const pending = update.isPending || restore.isPending;
  const failure = update.error ?? restore.error;

  function startEdit() {
    setDraft(contactDraftFromRecord(contact));
    update.clearError();
    restore.clearError();
    props.onEdit();
  }

  function save(event: FormEvent) {
    event.preventDefault();
    const body = contactBody(draft);
    if (!body || pending) return;
    restore.clearError();
    void update.run({ contactId: contact.id, body });
  }

  const alert = failure && <ErrorNotice>{failure}</ErrorNotice>;

  if (isEditing) {
    return (
      <article aria-label={contact.name} className="rounded-xl border border-pine/40 bg-surface p-4 shadow-sm">
        <form noValidate onSubmit={save} className="grid gap-3">
          <ContactFields draft={draft} onChange={setDraft} multilineNotes />
          <ContactWorkspacePicker
            businesses={businesses}
            selectedBusinessIds={draft.business_ids}
            onChange={(business_ids) => setDraft((current) => ({ ...current, business_ids }))}
          />
          {alert}
          <div className="flex justify-end gap-2">
            <button
              type="button"
              aria-label="Cancel edit"
              title="Cancel edit"
              onClick={props.onCancelEdit}
              className={iconButtonClass}
            >
              <X aria-hidden="true" className="size-5" />
            </button>
            <BusyButton
              busy={pending}
              busyLabel={<BusySpinner />}
              aria-label="Save contact"
              title="Save contact"
              disabled={pending}
              className={iconButtonClass}
            >
              <Save aria-hidden="true" className="size-5" />
            </BusyButton>
          </div>
        </form>
      </article>
    );
  }

  const archived = contact.archived_at !== null;
  return (
    <article aria-label={contact.name} className="rounded-xl border border-ink/10 bg-surface p-4 shadow-sm">
      <div className="flex items-start gap-3">
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h2 className="min-w-0 text-lg font-semibold break-words text-ink">{contact.name}</h2>
            <Chip>{contactTypeLabel(contact.contact_type)}</Chip>
          </div>
          <p className="mt-0.5 text-sm break-words text-graphite">{contact.company || "No company"}</p>
        </div>
        <div className="flex shrink-0 items-center gap-1">
          <button
            type="button"
            aria-label={props.isExpanded ? "Hide contact detail" : "View contact detail"}
            aria-expanded={props.isExpanded}
            onClick={props.onToggleExpanded}
            className={iconButtonClass}
          >
            {props.isExpanded ? (
              <ChevronUp aria-hidden="true" className="size-5" />
            ) : (
              <ChevronDown aria-hidden="true" className="size-5" />
            )}
          </button>
          <button type="button" aria-label="Edit contact" title="Edit contact" onClick={startEdit} className={iconButtonClass}>
            <Pencil aria-hidden="true" className="size-4" />
          </button>
          {archived ? (
            <button
              type="button"
              disabled={pending}
              onClick={() => {
                update.clearError();
                void restore.run(contact.id);
              }}
              className={secondaryButtonClass + disabledLook}
            >
              Restore
            </button>
          ) : (
            <button
              type="button"
              aria-label="Delete contact"
              title="Delete contact"
              disabled={props.isDeleting}
              onClick={props.onDelete}
              className={`${iconButtonClass} hover:text-danger`}
            >
              <Trash2 aria-hidden="true" className="size-4" />
            </button>
          )}
        </div>
      </div>
      <div className="mt-3 grid gap-1 text-sm text-graphite">
        <p className="flex min-w-0 items-center gap-2">
          <Mail aria-hidden="true" className="size-4 shrink-0" />
          <span className="min-w-0 truncate">{contact.email || "No email"}</span>
        </p>
        <p className="flex min-w-0 items-center gap-2">
          <Phone aria-hidden="true" className="size-4 shrink-0" />
          <span className="min-w-0 truncate">{contact.phone || "No phone"}</span>
        </p>
      </div>
      <div className="mt-3 flex flex-wrap gap-1.5">
        {contact.businesses.length === 0 ? (
          <Chip>Personal</Chip>
        ) : (
          contact.businesses.map((business) => (
            <Chip key={business.id} color={business.color}>
              {business.name}
            </Chip>
          ))
        )}
      </div>
      {contact.notes && (
        <p className="mt-3 line-clamp-2 text-sm break-words whitespace-pre-line text-graphite">{contact.notes}</p>
      )}
      {props.isExpanded && (
        <dl className="mt-3 grid gap-3 border-t border-ink/10 pt-3 sm:grid-cols-2">
          <Detail label="Role" value={contact.role} />
          <Detail label="Website" value={contact.website} />
          <Detail label="Address" value={contact.address} />
          <Detail label="Notes" value={contact.notes} />
        </dl>
      )}
      {alert && <div className="mt-3">{alert}</div>}
    </article>
  );
}
