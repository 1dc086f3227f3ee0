/** The document add form and the document list of the shown subcontractor. */
import { Trash2 } from "lucide-react";
import { primaryButtonClass, BusyButton } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import {
  SUBCONTRACTOR_DOCUMENT_TYPES,
  valueLabel,
  type NewSubcontractorDocument,
  type SubcontractorDocument,
} from "@/records/subcontractors";
import { formatDate } from "../lib/formatting";
import { EMPTY_DOCUMENT_FORM, documentBody, type DocumentFormValues } from "../lib/subcontractorForms";
import { useAddForm } from "../hooks/useAddForm";
import { FormAlert } from "./FormAlert";
import { AddFormFrame, LabeledInput, LabeledSelect, addGridClass } from "./formPieces";

/** Resolves to the failure message, or null once the document was added. */
export type AddDocument = (body: NewSubcontractorDocument) => Promise<string | null>;

export function SubcontractorDocumentForm({ isSaving, onSubmit }: { isSaving: boolean; onSubmit: AddDocument }) {
  const { values, set, error, submit } = useAddForm<DocumentFormValues, NewSubcontractorDocument>(
    () => EMPTY_DOCUMENT_FORM,
    (typed) => ({ ...typed, title: "", link: "", expiration: "" }),
    onSubmit,
  );
  return (
    <AddFormFrame heading="Documents">
      <form
        aria-label="Add document"
        onSubmit={async (event) => {
          event.preventDefault();
          const body = documentBody(values);
          if (body && !isSaving) await submit(body);
        }}
      >
        <FormAlert message={error} />
        <div className={addGridClass}>
          <LabeledSelect label="Type" value={values.type} onChange={set("type")} options={SUBCONTRACTOR_DOCUMENT_TYPES} />
          <LabeledInput label="Title" value={values.title} onChange={set("title")} />
          <LabeledInput label="Link / Source" value={values.link} onChange={set("link")} />
          <LabeledInput label="Expiration" type="date" value={values.expiration} onChange={set("expiration")} />
        </div>
        <BusyButton
          busy={isSaving}
          busyLabel="Adding…"

          disabled={isSaving || isBlankText(values.title)}
          className={`${primaryButtonClass} mt-3 disabled:opacity-50`}
        >
          Add
        </BusyButton>
      </form>
    </AddFormFrame>
  );
}

export function SubcontractorDocumentList({
  documents,
  onDelete,
}: {
  documents: readonly SubcontractorDocument[];
  onDelete: (document: SubcontractorDocument) => void;
}) {
  if (documents.length === 0) return <p className="text-sm text-graphite">No documents yet.</p>;
  return (
    <ul aria-label="Documents" className="space-y-2">
      {documents.map((document) => (
        <li key={document.id} className="flex items-start justify-between gap-3 rounded-lg border border-ink/10 p-3 text-sm">
          <div className="min-w-0">
            <p className="text-ink">
              {valueLabel(SUBCONTRACTOR_DOCUMENT_TYPES, document.document_type)} · {document.title}
              {document.expiration_date && ` · expires ${formatDate(document.expiration_date)}`}
            </p>
            {/* Shown as text: the link is whatever was typed, never opened from here. */}
            {document.file_url && <p className="break-all text-graphite">{document.file_url}</p>}
          </div>
          <button
            type="button"
            aria-label="Delete"
            title="Delete"
            onClick={() => onDelete(document)}
            className="rounded-lg p-2 hover:bg-linen"
          >
            <Trash2 aria-hidden="true" className="h-4 w-4" />
          </button>
        </li>
      ))}
    </ul>
  );
}
