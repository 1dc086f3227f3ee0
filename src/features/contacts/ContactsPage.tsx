/**
 * The address book of the user's workspaces: the new-contact form, search and
 * filters, and the contacts as cards that open, edit, delete and restore.
 */
import { useState } from "react";
import { ErrorNotice } from "@/components/form";
import { PageFrame } from "@/components/PageFrame";
import { useBusinesses } from "@/records/businesses";
import { weakMemo } from "@/lib/weakMemo";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Contact } from "./api/contactsApi";
import { useContacts } from "./api/contactsQueries";
import { contactWrites } from "./api/contactWrites";
import { ContactCard } from "./components/ContactCard";
import { ContactFilters } from "./components/ContactFilters";
import { ContactList } from "./components/ContactList";
import { DeleteContactDialog } from "./components/DeleteContactDialog";
import { NewContactForm } from "./components/NewContactForm";
import { listedContacts } from "./lib/listedContacts";

// Kept per answer and filter: the page is shown again often, and a large business has thousands of contacts.
const keptListedContacts = weakMemo(listedContacts);
const NO_CONTACTS: readonly Contact[] = [];

function Figure({ label, value }: { label: string; value: number }) {
  return (
    <p data-header-control="" aria-label={`${label}: ${value}`}>
      <span className="text-graphite">{label}</span>
      <span className="tabular-nums">{value}</span>
    </p>
  );
}

export function ContactsPage() {
  const [search, setSearch] = useState("");
  const [letter, setLetter] = useState<string | null>(null);
  const [contactType, setContactType] = useState("all");
  const [showArchived, setShowArchived] = useState(false);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [expandedId, setExpandedId] = useState<number | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<Contact | null>(null);

  const businessesQuery = useBusinesses();
  const businesses = businessesQuery.data?.businesses ?? [];
  const contactsQuery = useContacts(search, contactType, showArchived);

  const listed = keptListedContacts(contactsQuery.data ?? NO_CONTACTS, showArchived, letter);
  const workspaceLinks = listed.reduce((sum, contact) => sum + contact.businesses.length, 0);

  const remove = useResourceWrite(contactWrites.remove, {
    onSuccess: () => {
      setDeleteTarget(null);
      setEditingId(null);
      setExpandedId(null);
    },
  });

  function changeSearch(text: string) {
    setSearch(text);
    setLetter(null);
  }

  let emptyText = showArchived ? "No archived contacts found" : "No contacts found";
  if (contactsQuery.isPending) emptyText = "Loading contacts";

  return (
    <PageFrame
      title="Contacts"
      actions={
        <>
          <Figure label="Contacts" value={listed.length} />
          <Figure label="Workspace Links" value={workspaceLinks} />
        </>
      }
    >
      {!showArchived && <NewContactForm businesses={businesses} />}
      <ContactFilters
        search={search}
        onSearchChange={changeSearch}
        contactType={contactType}
        onContactTypeChange={setContactType}
        showArchived={showArchived}
        onShowArchivedChange={setShowArchived}
        letter={letter}
        onLetterChange={setLetter}
      />
      {contactsQuery.isError && <ErrorNotice>Contacts could not load.</ErrorNotice>}
      {remove.error && <ErrorNotice>{remove.error}</ErrorNotice>}
      {listed.length === 0 ? (
        <p role="status" className="rounded-xl border border-dashed border-ink/15 p-8 text-center text-sm text-graphite">
          {emptyText}
        </p>
      ) : (
        <ContactList
          contacts={listed}
          editingId={editingId}
          renderCard={(contact) => (
            <ContactCard
              contact={contact}
              businesses={businesses}
              isExpanded={expandedId === contact.id}
              isEditing={editingId === contact.id}
              onToggleExpanded={() => setExpandedId((current) => (current === contact.id ? null : contact.id))}
              onEdit={() => setEditingId(contact.id)}
              onCancelEdit={() => setEditingId(null)}
              onSaved={() => setEditingId(null)}
              onDelete={() => {
                remove.clearError();
                setDeleteTarget(contact);
              }}
              onRestored={() => setShowArchived(false)}
              isDeleting={remove.pendingInputs.includes(contact.id)}
            />
          )}
        />
      )}
      {deleteTarget && (
        <DeleteContactDialog
          name={deleteTarget.name}
          deleting={remove.isPending}
          error={remove.error}
          onCancel={() => setDeleteTarget(null)}
          onConfirm={() => void remove.run(deleteTarget.id)}
        />
      )}
    </PageFrame>
  );
}
