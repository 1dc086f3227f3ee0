/**
 * Company documents and their folders: the records, every /documents request
 * and the query keys. The service decides who may do what; the page only
 * hides what the current user may not do.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

export const DOCUMENT_PAGE_SIZE = 100;
export const DOCUMENT_DRAG_TYPE = "application/x-velmora-document";
export const MAX_DOCUMENT_BYTES = 5 * 1024 * 1024;
export const DOCUMENT_MEDIA_TYPES = ["application/pdf", "text/plain", "image/png", "image/jpeg"] as const;

export interface Document {
  id: number;
  title: string;
  filename: string;
  media_type: string;
  size_bytes: number;
  folder_id: number | null;
}

export interface DocumentFolder {
  id: number;
  name: string;
  document_count: number;
  restricted: boolean;
  allowed_user_ids: number[] | null;
}

/** The open folder's id, or null for "All Files". */
export type OpenFolder = number | null;

export const documentKeys = {
  all: ["documents"] as const,
  page: (folderId: OpenFolder, offset: number) => [...documentKeys.all, folderId ?? "all", offset] as const,
  folders: ["document-folders"] as const,
  folderPeople: ["document-folder-people"] as const,
};

export function listDocumentFolders(): Promise<DocumentFolder[]> {
  return apiRequest<DocumentFolder[]>("/documents/folders");
}

export function listDocuments(folderId: OpenFolder, offset: number): Promise<Document[]> {
  const folder = folderId === null ? "" : `&folder_id=${folderId}`;
  return apiRequest<Document[]>(`/documents?offset=${offset}${folder}`);
}

export function createDocumentFolder(name: string): Promise<DocumentFolder> {
  return apiRequest<DocumentFolder>("/documents/folders", { method: "POST", body: JSON.stringify({ name: name.trim() }) });
}

export function renameDocumentFolder(folderId: number, name: string): Promise<DocumentFolder> {
  return apiRequest<DocumentFolder>(`/documents/folders/${folderId}`, {
    method: "PATCH",
    body: JSON.stringify({ name: name.trim() }),
  });
}

export async function deleteDocumentFolder(folder: DocumentFolder, deleteContents: boolean): Promise<void> {
  const query = `expected_count=${folder.document_count}&delete_contents=${deleteContents}`;
  await apiRequest(`/documents/folders/${folder.id}?${query}`, { method: "DELETE" });
}

export async function setDocumentFolderAccess(folderId: number, allowedUserIds: number[] | null): Promise<void> {
  await apiRequest(`/documents/folders/${folderId}/access`, {
    method: "PUT",
    body: JSON.stringify({ allowed_user_ids: allowedUserIds }),
  });
}

export async function moveDocument(documentId: number, folderId: OpenFolder): Promise<void> {
  await apiRequest(`/documents/${documentId}`, { method: "PATCH", body: JSON.stringify({ folder_id: folderId }) });
}

export async function deleteDocument(documentId: number): Promise<void> {
  await apiRequest(`/documents/${documentId}`, { method: "DELETE" });
}

async function documentFile(documentId: number, kind: "download" | "view"): Promise<Blob> {
  const file = await apiRequest(`/documents/${documentId}/${kind}`, { responseType: "blob" });
  return file ?? new Blob([]);
}

export const downloadDocument = (documentId: number) => documentFile(documentId, "download");
export const viewDocument = (documentId: number) => documentFile(documentId, "view");

// Who may see a folder and its documents can change at any time: the lists are read again when the
// window is shown again, and a page of documents whenever the page is opened, however fresh.
export function documentFoldersQueryOptions() {
  return queryOptions({ queryKey: documentKeys.folders, queryFn: listDocumentFolders, refetchOnWindowFocus: true });
}

/**
 * How long a page of documents counts as fresh. The page after the one shown is
 * fetched ahead; without a short freshness "Next" would read it again the moment
 * it is shown. Every change made here invalidates the pages at once, and after
 * this a page shown again, a reconnection or a retry reads it anew.
 */
export const DOCUMENT_PAGE_FRESH_MS = 10_000;

export function documentPageQueryOptions(folderId: OpenFolder, offset: number) {
  return queryOptions({
    queryKey: documentKeys.page(folderId, offset),
    queryFn: () => listDocuments(folderId, offset),
    staleTime: DOCUMENT_PAGE_FRESH_MS,
    refetchOnMount: "always",
    refetchOnWindowFocus: "always",
  });
}

export function useDocumentFolders(options: QueryReaderOptions<DocumentFolder[], typeof documentKeys.folders> = {}) {
  return useQuery({ ...documentFoldersQueryOptions(), ...options });
}

type DocumentPageKey = ReturnType<typeof documentKeys.page>;

export function useDocumentPage(
  folderId: OpenFolder,
  offset: number,
  options: QueryReaderOptions<Document[], DocumentPageKey> = {},
) {
  return useQuery({ ...documentPageQueryOptions(folderId, offset), ...options });
}
