import { useCallback, useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useConfirmation } from "@/components/ConfirmDialog";
import { Dialog } from "@/components/Dialog";
import type { Project } from "@/records/projects";
import { deleteTemplate, fieldFormKeys, templatesQueryOptions, type FormTemplate } from "../api/fieldFormsApi";
import { AssignFormDialog } from "./AssignFormDialog";
import { DISCARD_FORM_QUESTION, FormBuilder, type BuilderState } from "./FormBuilder";
import { FormLibrary } from "./FormLibrary";

export type FormDialog = "library" | "assignment";

/** The form being edited: a new one, or a stored or offered template. */
type Editing = { template: FormTemplate | null } | null;

const CLEAN: BuilderState = { dirty: false, busy: false };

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
  const queryClient = useQueryClient();
  const templates = useQuery(templatesQueryOptions(businessId));
  const [editing, setEditing] = useState<Editing>(null);
  const [builder, setBuilder] = useState<BuilderState>(CLEAN);
  const [assigning, setAssigning] = useState(false);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const deletingRef = useRef(false);
  const [deleteError, setDeleteError] = useState("");
  const { confirm, confirmation } = useConfirmation();
  const busy = deletingId !== null || builder.busy || assigning;

  const endEditing = useCallback(() => {
    setEditing(null);
    setBuilder(CLEAN);
  }, []);

  async function requestClose() {
    if (busy) return;
    if (
      editing &&
      builder.dirty &&
      !(await confirm(DISCARD_FORM_QUESTION, { title: "Discard Changes", confirmLabel: "Discard" }))
    )
      return;
    endEditing();
    onClose();
  }

  const builderDone = useCallback(() => {
    endEditing();
    void queryClient.invalidateQueries({ queryKey: fieldFormKeys.templates(businessId) });
  }, [endEditing, queryClient, businessId]);

  async function remove(template: FormTemplate) {
    if (deletingRef.current || !(await confirm("Are you sure?", { title: "Delete Form", confirmLabel: "Delete", danger: true })))
      return;
    if (deletingRef.current) return;
    deletingRef.current = true;
    setDeletingId(template.id);
    setDeleteError("");
    try {
      await deleteTemplate(businessId, template);
      await queryClient.invalidateQueries({ queryKey: fieldFormKeys.templates(businessId) });
      await queryClient.invalidateQueries({ queryKey: ["field-schedules", businessId] });
    } catch (failure) {
      setDeleteError(failure instanceof Error && failure.message ? failure.message : "Unable to delete form.");
    } finally {
      deletingRef.current = false;
      setDeletingId(null);
    }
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
        onBusyChange={setAssigning}
        onAssigned={onAssigned}
      />
    );
  } else if (editing) {
    body = (
      <FormBuilder
        businessId={businessId}
        template={editing.template}
        companyWorkDays={companyWorkDays}
        done={builderDone}
        onStateChange={setBuilder}
      />
    );
  } else {
    body = (
      <FormLibrary
        templates={templates}
        deleting={deletingId !== null}
        deleteError={deleteError}
        onCreate={() => setEditing({ template: null })}
        onEdit={(template) => setEditing({ template })}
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
