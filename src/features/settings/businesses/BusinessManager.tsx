import { useState } from "react";
import { ErrorNotice } from "@/components/form";
import { useBusinesses, type Business, type NewBusiness } from "@/records/businesses";
import { BUSINESS_SAVE_FAILED, businessWrites, type BusinessEdit } from "@/records/businessWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { BusinessCard } from "./BusinessCard";
import { BusinessDeleteDialog } from "./BusinessDeleteDialog";
import { newBusinessDraft, type BusinessDraft } from "./businessDraft";
import { BUSINESSES_LOAD_FAILED } from "./businessTexts";
import { NewBusinessForm } from "./NewBusinessForm";

/** An edit sent, with the values it was made from (kept in case the service refuses it). */
interface TypedEdit extends BusinessEdit {
  typed: BusinessDraft;
}

/** A refused edit: what the user typed and why it was refused, until they save again or cancel. */
interface RefusedEdit {
  businessId: number;
  typed: BusinessDraft;
  message: string;
}

/** The administrator's businesses: the create form, one card per business, and the deletion dialog. */
export function BusinessManager() {
  const list = useBusinesses();
  const [draft, setDraft] = useState(newBusinessDraft);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [refused, setRefused] = useState<RefusedEdit | null>(null);
  const [toDelete, setToDelete] = useState<Business | null>(null);

  const create = useResourceWrite(businessWrites.create, { onSuccess: () => setDraft(newBusinessDraft()) });

  const update = useResourceWrite<TypedEdit, void>(businessWrites.update, {
    onSuccess: (_answer, { businessId }) => setRefused((current) => (current?.businessId === businessId ? null : current)),
    // The card left edit mode when the edit was sent: it comes back with what was typed,
    // unless the user has meanwhile opened another card.
    onFailure: (message, _failure, { businessId, typed }) => {
      setRefused({ businessId, typed, message });
      setEditingId((current) => current ?? businessId);
    },
  });

  const activate = useResourceWrite(businessWrites.activate);

  const remove = useResourceWrite(businessWrites.remove, { onSuccess: () => setToDelete(null) });

  const save = (businessId: number, changes: NewBusiness, typed: BusinessDraft) => {
    setEditingId(null);
    void update.run({ businessId, changes, typed });
  };

  const cancelEdit = (businessId: number) => {
    setRefused((current) => (current?.businessId === businessId ? null : current));
    setEditingId(null);
  };

  const askToDelete = (business: Business) => {
    remove.clearError();
    setToDelete(business);
  };

  const saveFailed = create.error !== null || update.error !== null;

  return (
    <div className="space-y-4">
      <NewBusinessForm
        draft={draft}
        onChange={setDraft}
        onCreate={(business) => void create.run(business)}
        isCreating={create.isPending}
      />
      {saveFailed ? <ErrorNotice>{BUSINESS_SAVE_FAILED}</ErrorNotice> : null}
      {activate.error ? <ErrorNotice>{activate.error}</ErrorNotice> : null}
      {list.isError ? <ErrorNotice>{BUSINESSES_LOAD_FAILED}</ErrorNotice> : null}
      {list.data ? (
        <div className="grid gap-4 md:grid-cols-2">
          {list.data.businesses.map((business) => (
            <BusinessCard
              key={business.id}
              business={business}
              isActive={business.id === list.data.active_business_id}
              isEditing={business.id === editingId}
              onActivate={() => void activate.run(business.id)}
              onEdit={() => setEditingId(business.id)}
              onCancelEdit={() => cancelEdit(business.id)}
              onSave={(changes, typed) => save(business.id, changes, typed)}
              onDelete={() => askToDelete(business)}
              isDeleting={remove.isPending}
              refusedDraft={refused?.businessId === business.id ? refused.typed : null}
              refusalMessage={refused?.businessId === business.id ? refused.message : null}
            />
          ))}
        </div>
      ) : null}
      {toDelete ? (
        <BusinessDeleteDialog
          business={toDelete}
          isDeleting={remove.isPending}
          error={remove.error}
          onConfirm={() => void remove.run(toDelete.id)}
          onClose={() => setToDelete(null)}
        />
      ) : null}
    </div>
  );
}
