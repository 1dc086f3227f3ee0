import { useState } from "react";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { ErrorNotice } from "@/components/form";
import {
  activateBusiness,
  createBusiness,
  deleteBusiness,
  invalidateBusinessDependents,
  updateBusiness,
  useBusinesses,
  type Business,
  type NewBusiness,
} from "@/records/businesses";
import { BusinessCard } from "./BusinessCard";
import { BusinessDeleteDialog } from "./BusinessDeleteDialog";
import { newBusinessDraft, type BusinessDraft } from "./businessDraft";
import { BUSINESS_SAVE_FAILED, BUSINESSES_LOAD_FAILED } from "./businessTexts";
import { NewBusinessForm } from "./NewBusinessForm";

interface BusinessEdit {
  businessId: number;
  changes: NewBusiness;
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
  const queryClient = useQueryClient();
  const list = useBusinesses();
  const [draft, setDraft] = useState(newBusinessDraft);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [refused, setRefused] = useState<RefusedEdit | null>(null);
  const [toDelete, setToDelete] = useState<Business | null>(null);
  const refresh = () => invalidateBusinessDependents(queryClient);

  const create = useMutation({
    mutationFn: (business: NewBusiness) => createBusiness(business),
    onSuccess: () => {
      setDraft(newBusinessDraft());
      return refresh();
    },
  });

  const update = useMutation({
    mutationFn: ({ businessId, changes }: BusinessEdit) => updateBusiness(businessId, changes),
    onSuccess: (_answer, { businessId }) => {
      setRefused((current) => (current?.businessId === businessId ? null : current));
      return refresh();
    },
    // The card left edit mode when the edit was sent: it comes back with what was typed,
    // unless the user has meanwhile opened another card.
    onError: (error, { businessId, typed }) => {
      setRefused({ businessId, typed, message: error.message || BUSINESS_SAVE_FAILED });
      setEditingId((current) => current ?? businessId);
    },
  });

  const activate = useMutation({ mutationFn: (businessId: number) => activateBusiness(businessId), onSuccess: refresh });

  const remove = useMutation({
    mutationFn: (businessId: number) => deleteBusiness(businessId),
    onSuccess: () => {
      setToDelete(null);
      return refresh();
    },
  });

  const save = (businessId: number, changes: NewBusiness, typed: BusinessDraft) => {
    setEditingId(null);
    update.mutate({ businessId, changes, typed });
  };

  const cancelEdit = (businessId: number) => {
    setRefused((current) => (current?.businessId === businessId ? null : current));
    setEditingId(null);
  };

  const askToDelete = (business: Business) => {
    remove.reset();
    setToDelete(business);
  };

  const saveFailed = create.isError || update.isError;

  return (
    <div className="space-y-4">
      <NewBusinessForm
        draft={draft}
        onChange={setDraft}
        onCreate={(business) => create.mutate(business)}
        isCreating={create.isPending}
      />
      {saveFailed ? <ErrorNotice>{BUSINESS_SAVE_FAILED}</ErrorNotice> : null}
      {list.isError ? <ErrorNotice>{BUSINESSES_LOAD_FAILED}</ErrorNotice> : null}
      {list.data ? (
        <div className="grid gap-4 md:grid-cols-2">
          {list.data.businesses.map((business) => (
            <BusinessCard
              key={business.id}
              business={business}
              isActive={business.id === list.data.active_business_id}
              isEditing={business.id === editingId}
              onActivate={() => activate.mutate(business.id)}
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
          onConfirm={() => remove.mutate(toDelete.id)}
          onClose={() => setToDelete(null)}
        />
      ) : null}
    </div>
  );
}
