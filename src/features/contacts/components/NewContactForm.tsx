import { useState, type FormEvent } from "react";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import type { Business } from "@/records/businesses";
import { createContact, type ContactBody } from "../api/contactsApi";
import { contactsKeys } from "../api/contactsQueries";
import { contactBody, emptyContactDraft, type ContactDraft } from "../lib/contactDraft";
import { ContactFields } from "./ContactFields";
import { ContactWorkspacePicker } from "./ContactWorkspacePicker";
import { ErrorNotice, formPanelClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { disabledLook } from "./contactStyles";

/** The form above the list that adds a contact; it keeps what was typed until the service accepts it. */
export function NewContactForm({ businesses }: { businesses: Business[] }) {
  const queryClient = useQueryClient();
  const [draft, setDraft] = useState<ContactDraft>(emptyContactDraft);
  const create = useMutation({
    mutationFn: (body: ContactBody) => createContact(body),
    onSuccess: async () => {
      setDraft(emptyContactDraft());
      await queryClient.invalidateQueries({ queryKey: contactsKeys.all });
    },
  });

  function submit(event: FormEvent) {
    event.preventDefault();
    const body = contactBody(draft);
    if (!body || create.isPending) return;
    create.mutate(body);
  }

  return (
    <form noValidate aria-label="New contact" onSubmit={submit} className={`${formPanelClass} mb-6`}>
      <ContactFields draft={draft} onChange={setDraft} />
      <ContactWorkspacePicker
        businesses={businesses}
        selectedBusinessIds={draft.business_ids}
        onChange={(business_ids) => setDraft((current) => ({ ...current, business_ids }))}
      />
      {create.isError && (
        <ErrorNotice>{create.error instanceof Error ? create.error.message : "Contact could not be created."}</ErrorNotice>
      )}
      <div className="flex justify-end">
        <BusyButton
          busy={create.isPending}
          busyLabel="Creating…"
          disabled={isBlankText(draft.name) || create.isPending}
          className={primaryButtonClass + disabledLook}
        >
          <Plus aria-hidden="true" className="size-4" />
          Create Contact
        </BusyButton>
      </div>
    </form>
  );
}
