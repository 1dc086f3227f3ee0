import { useState, type FormEvent } from "react";
import { Plus } from "lucide-react";
import type { Business } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import { contactWrites } from "../api/contactWrites";
import { contactBody, emptyContactDraft, type ContactDraft } from "../lib/contactDraft";
import { ContactFields } from "./ContactFields";
import { ContactWorkspacePicker } from "./ContactWorkspacePicker";
import { ErrorNotice, formPanelClass, primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { disabledLook } from "./contactStyles";

/** The form above the list that adds a contact; it keeps what was typed until the service accepts it. */
export function NewContactForm({ businesses }: { businesses: Business[] }) {
  const [draft, setDraft] = useState<ContactDraft>(emptyContactDraft);
  const create = useResourceWrite(contactWrites.create, { onSuccess: () => setDraft(emptyContactDraft()) });

  function submit(event: FormEvent) {
    event.preventDefault();
    const body = contactBody(draft);
    if (!body || create.isPending) return;
    void create.run(body);
  }

  return (
    <form noValidate aria-label="New contact" onSubmit={submit} className={`${formPanelClass} mb-6`}>
      <ContactFields draft={draft} onChange={setDraft} />
      <ContactWorkspacePicker
        businesses={businesses}
        selectedBusinessIds={draft.business_ids}
        onChange={(business_ids) => setDraft((current) => ({ ...current, business_ids }))}
      />
      {create.error && <ErrorNotice>{create.error}</ErrorNotice>}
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
