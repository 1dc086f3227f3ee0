// Document folders: listed by name (only those the user may see), created and
// renamed by administrators, deleted with or without their documents, and
// limited to chosen people by the owner.
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { HttpError, created, noContent } from "../../http.mjs";
import { requireRole, scoped } from "../../access.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { DOCUMENTS_AREA, MANAGERS, canSeeFolder, documentsIn, publicFolder, visibleFolder } from "./documentRecords.mjs";
import { COMPANY_DOCUMENTS, DOCUMENT_FOLDERS } from "../../store/seed/documents.mjs";

const FOLDER = { name: t.string({ required: true, trim: true, max: 120 }) };
const NAME_TAKEN = "A folder with this name already exists.";
const CONTENT_CHANGED = "This folder’s documents changed since you opened it. Close this dialog and try again.";

function refuseTakenName(context, name, exceptId = null) {
  const lower = name.toLocaleLowerCase();
  const taken = scoped(context.store.table(DOCUMENT_FOLDERS), context.customer).some(
    (folder) => folder.id !== exceptId && folder.name.toLocaleLowerCase() === lower,
  );
  if (taken) throw new HttpError(409, NAME_TAKEN);
}

export const routes = [
  {
    method: "GET",
    path: "/documents/folders",
    ...DOCUMENTS_AREA,
    handler: ({ store, customer, user }) =>
      scoped(store.table(DOCUMENT_FOLDERS), customer)
        .filter((folder) => canSeeFolder(user, folder))
        .sort((left, right) => left.name.localeCompare(right.name, "en", { sensitivity: "base" }) || left.id - right.id)
        .map((folder) => publicFolder(store, customer, folder)),
  },
  {
    method: "POST",
    path: "/documents/folders",
    ...MANAGERS,
    body: FOLDER,
    handler(context) {
      refuseTakenName(context, context.input.name);
      const folder = createRecord(
        context,
        DOCUMENT_FOLDERS,
        { customer_id: context.customer.id, name: context.input.name, allowed_user_ids: null },
        { objectType: "document_folder" },
      );
      return created(publicFolder(context.store, context.customer, folder));
    },
  },
  {
    method: "PATCH",
    path: "/documents/folders/:id",
    ...MANAGERS,
    body: FOLDER,
    handler(context) {
      const folder = visibleFolder(context, context.params.id);
      refuseTakenName(context, context.input.name, folder.id);
      updateRecord(context, folder, { name: context.input.name }, { objectType: "document_folder" });
      return publicFolder(context.store, context.customer, folder);
    },
  },
  {
    method: "DELETE",
    path: "/documents/folders/:id",
    ...MANAGERS,
    query: { expected_count: t.integer({ required: true, min: 0 }), delete_contents: t.boolean({ required: true }) },
    handler(context) {
      const { store, customer, user, queryInput } = context;
      const folder = visibleFolder(context, context.params.id);
      const contents = documentsIn(store, customer, folder.id);
      if (contents.length !== queryInput.expected_count) throw new HttpError(409, CONTENT_CHANGED);
      // Unfiling a restricted folder's documents would show them to everyone: only the owner decides that.
      if (!queryInput.delete_contents && Array.isArray(folder.allowed_user_ids) && !user.is_owner) {
        throw new HttpError(403, "Only the Owner can keep the files of a restricted folder.");
      }
      for (const document of contents) {
        if (queryInput.delete_contents) deleteRecord(context, COMPANY_DOCUMENTS, document, { objectType: "company_document" });
        else document.folder_id = null;
      }
      deleteRecord(context, DOCUMENT_FOLDERS, folder, { objectType: "document_folder" });
      return noContent();
    },
  },
  {
    method: "PUT",
    path: "/documents/folders/:id/access",
    ...DOCUMENTS_AREA,
    body: { allowed_user_ids: t.list(t.integer({ min: 1 }), { required: true, nullable: true }) },
    handler(context) {
      requireRole(context.user, "owner");
      const folder = visibleFolder(context, context.params.id);
      const ids = context.input.allowed_user_ids;
      const members = new Set(context.store.usersOf(context.customer.id).map((user) => user.tenant_user_id));
      const strangers = (ids ?? []).filter((id) => !members.has(id));
      if (strangers.length > 0) {
        throw unprocessable(["body", "allowed_user_ids"], `Not people of this workspace: ${strangers.join(", ")}.`);
      }
      const allowed = ids === null ? null : [...new Set(ids)].sort((left, right) => left - right);
      updateRecord(context, folder, { allowed_user_ids: allowed }, { objectType: "document_folder" });
      return noContent();
    },
  },
];
