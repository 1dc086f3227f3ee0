// Company documents and their folders as the service keeps them, and who sees
// which: a folder with a list of allowed people (`allowed_user_ids`) shows
// itself and its documents only to the owner and those people.
import { HttpError } from "../../http.mjs";
import { scoped } from "../../access.mjs";
import { COMPANY_DOCUMENTS, DOCUMENT_FOLDERS } from "../../store/seed/documents.mjs";

export const DOCUMENTS_AREA = { role: "employee", area: "documents" };
export const MANAGERS = { area: "documents", role: "admin" };

export const FOLDER_NOT_FOUND = "Folder not found.";
export const DOCUMENT_NOT_FOUND = "Document not found.";
export const DOWNLOAD_REFUSED = "You do not have permission to download documents.";

export function canSeeFolder(user, folder) {
  if (!Array.isArray(folder.allowed_user_ids)) return true;
  return user.is_owner === true || folder.allowed_user_ids.includes(user.tenant_user_id);
}

/** The owner always; anyone else only with the download right in their permission list. */
export function mayDownload(user) {
  return user.is_owner === true || (Array.isArray(user.permissions) && user.permissions.includes("documents_download"));
}

/** The customer's folder with this id that the user may see; 404 otherwise. */
export function visibleFolder({ store, customer, user }, id) {
  const folder = store.table(DOCUMENT_FOLDERS).get(id);
  if (!folder || folder.customer_id !== customer.id || !canSeeFolder(user, folder)) throw new HttpError(404, FOLDER_NOT_FOUND);
  return folder;
}

/** The customer's document with this id, unless a folder hidden from the user holds it; 404 otherwise. */
export function visibleDocument(context, id) {
  const document = context.store.table(COMPANY_DOCUMENTS).get(id);
  if (!document || document.customer_id !== context.customer.id) throw new HttpError(404, DOCUMENT_NOT_FOUND);
  if (document.folder_id !== null) {
    const folder = context.store.table(DOCUMENT_FOLDERS).get(document.folder_id);
    if (folder && !canSeeFolder(context.user, folder)) throw new HttpError(404, DOCUMENT_NOT_FOUND);
  }
  return document;
}

export function documentsIn(store, customer, folderId) {
  return scoped(store.table(COMPANY_DOCUMENTS), customer).filter((document) => document.folder_id === folderId);
}

export function publicFolder(store, customer, folder) {
  return {
    id: folder.id,
    name: folder.name,
    document_count: documentsIn(store, customer, folder.id).length,
    restricted: Array.isArray(folder.allowed_user_ids),
    allowed_user_ids: Array.isArray(folder.allowed_user_ids) ? [...folder.allowed_user_ids] : null,
  };
}

export function publicDocument({ id, title, filename, media_type, size_bytes, folder_id, created_at }) {
  return { id, title, filename, media_type, size_bytes, folder_id, created_at };
}

/** Newest first, the higher id first among equals. */
export const byNewest = (left, right) =>
  left.created_at < right.created_at ? 1 : left.created_at > right.created_at ? -1 : right.id - left.id;
