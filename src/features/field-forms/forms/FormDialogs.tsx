import { useCallback, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useConfirmation } from "@/components/ConfirmDialog";
import { Dialog } from "@/components/Dialog";
import type { Project } from "@/records/projects";
import { useResourceWrite } from "@/records/resourceWrite";
import { fieldFormWrites } from "../api/fieldFormWrites";
import { fieldFormKeys, templatesQueryOptions, type FormTemplate } from "../api/fieldFormsApi";
import { ASSIGNED_MESSAGE, AssignFormDialog } from "./AssignFormDialog";
import { DISCARD_FORM_QUESTION, FormBuilder } from "./FormBuilder";
import { FormLibrary } from "./FormLibrary";

export type FormDialog = "library" | "assignment";

/** The form being edited: a new one, or a stored or offered template. */
type Editing = { template: FormTemplate | null } | null;

export interface FormDialogsProps {
  dialog: FormDialog;
  businessId: number;
  projectId: number | null;
  assignmentProjects: readonly Project[];
  companyWorkDays: readonly number[];
  businessTimeZone: string;
  onClose: () => void;
  onAssigned: (message: string) => void;
}

function frameTitle(dialog: FormDialog, editing: Editing): string {
  if (dialog === "assignment") return "Assign Form";
  if (!editing) return "Form Builder";
  return editing.template === null ? "Build A Form" : "Edit Form";
}

/** The one modal of the forms page's administrators: the form library with its builder, or the assignment. */
export function FormDialogs({
  dialog,
  businessId,
  projectId,
  assignmentProjects,
  companyWorkDays,
  businessTimeZone,
  onClose,
  onAssigned,
}: FormDialogsProps) {
  const templates = useQuery(templatesQueryOptions(businessId));
  const [editing, setEditing] = useState<Editing>(null);
  const [builderDirty, setBuilderDirty] = useState(false);
  const { confirm, confirmation } = useConfirmation();

  const endEditing = useCallback(() => {
    setEditing(null);
    setBuilderDirty(false);
  }, []);
  const saveForm = useResourceWrite(fieldFormWrites.saveForm, { onSuccess: endEditing });
  // Leaving the builder without saving reads the forms again too, as saving does.
  const queryClient = useQueryClient();
  const cancelEditing = useCallback(() => {
    endEditing();
    void queryClient.invalidateQueries({ queryKey: fieldFormKeys.templates(businessId) });
  }, [endEditing, queryClient, businessId]);
  const deleteForm = useResourceWrite(fieldFormWrites.deleteForm);
  const assignForm = useResourceWrite(fieldFormWrites.assignForm, { onSuccess: () => onAssigned(ASSIGNED_MESSAGE) });
  const busy = deleteForm.isPending || saveForm.isPending || assignForm.isPending;

  function edit(template: FormTemplate | null) {
    saveForm.clearError();
    setEditing({ template });
  }

  async function requestClose() {
    if (busy) return;
    if (editing && builderDirty && !(await confirm(DISCARD_FORM_QUESTION, { title: "Discard Changes", confirmLabel: "Discard" })))
      return;
    endEditing();
    onClose();
  }

  async function remove(template: FormTemplate) {
    if (deleteForm.isPending || !(await confirm("Are you sure?", { title: "Delete Form", confirmLabel: "Delete", danger: true })))
      return;
    void deleteForm.run({ businessId, template });
  }

  let body;
  if (dialog === "assignment") {
    body = (
      <AssignFormDialog
        projectId={projectId}
        projects={assignmentProjects}
        // Only stored forms can be given out; the offered one is stored by saving it first.
        templates={(templates.data ?? []).filter((template) => template.id !== 0)}
        companyWorkDays={companyWorkDays}
        businessTimeZone={businessTimeZone}
        assignForm={assignForm}
      />
    );
  } else if (editing) {
    body = (
      <FormBuilder
        businessId={businessId}
        template={editing.template}
        companyWorkDays={companyWorkDays}
        saveForm={saveForm}
        done={cancelEditing}
        onDirtyChange={setBuilderDirty}
      />
    );
  } else {
    body = (
      <FormLibrary
        templates={templates}
        deleting={deleteForm.isPending}
        deleteError={deleteForm.error ?? ""}
        onCreate={() => edit(null)}
        onEdit={edit}
        onDelete={(template) => void remove(template)}
      />
    );
  }

  return (
    <Dialog title={frameTitle(dialog, editing)} busy={busy} wide onClose={() => void requestClose()}>
      {body}
      {confirmation}
    </Dialog>
  );
}
