/**
 * The company documents' writes. Each one reads every page of documents and
 * the folder list again once it went through: a document's place and a
 * folder's count change together.
 */
import { writeOptions } from "@/records/resourceWrite";
import { runDropUpload } from "../lib/dropTargets";
import {
  createDocumentFolder,
  deleteDocument,
  deleteDocumentFolder,
  documentKeys,
  moveDocument,
  renameDocumentFolder,
  setDocumentFolderAccess,
  type Document,
  type DocumentFolder,
  type OpenFolder,
} from "./documentsApi";
import { uploadCompanyDocument } from "./uploadCompanyDocument";

export const DOCUMENT_LISTS = [documentKeys.all, documentKeys.folders];

export const documentWrites = {
  /** One file of the upload form: checked, read and sent. */
  upload: writeOptions({
    write: ({ file, title, folderId }: { file: File; title: string; folderId: OpenFolder }) =>
      uploadCompanyDocument(file, title, folderId),
    failureText: "Upload failed.",
    refreshes: DOCUMENT_LISTS,
  }),
  /**
   * Files dropped from outside, sent one after another. The first refusal ends
   * the batch, whose answer tells how far it got; the files before it stay
   * uploaded, so the lists are read again either way.
   */
  uploadDropped: writeOptions({
    write: ({ files, folderId }: { files: readonly File[]; folderId: OpenFolder }) =>
      runDropUpload(files, (file) => uploadCompanyDocument(file, file.name, folderId)),
    failureText: "Upload failed.",
    refreshes: DOCUMENT_LISTS,
  }),
  move: writeOptions({
    write: ({ documentId, folderId }: { documentId: number; folderId: OpenFolder }) => moveDocument(documentId, folderId),
    failureText: "Move failed.",
    refreshes: DOCUMENT_LISTS,
  }),
  remove: writeOptions({
    write: (document: Document) => deleteDocument(document.id),
    failureText: "Delete failed.",
    refreshes: DOCUMENT_LISTS,
  }),
  /** A new folder (no id yet) or a renamed one. */
  saveFolderName: writeOptions({
    write: ({ folderId, name }: { folderId: number | null; name: string }) =>
      folderId === null ? createDocumentFolder(name) : renameDocumentFolder(folderId, name),
    failureText: "Unable to save folder.",
    refreshes: DOCUMENT_LISTS,
  }),
  deleteFolder: writeOptions({
    write: ({ folder, deleteContents }: { folder: DocumentFolder; deleteContents: boolean }) =>
      deleteDocumentFolder(folder, deleteContents),
    failureText: "Unable to delete folder.",
    refreshes: DOCUMENT_LISTS,
    // A refused deletion usually means the folder changed: the next opening shows the fresh count.
    refreshOnFailure: true,
  }),
  saveFolderAccess: writeOptions({
    write: ({ folderId, allowedUserIds }: { folderId: number; allowedUserIds: number[] | null }) =>
      setDocumentFolderAccess(folderId, allowedUserIds),
    failureText: "Unable to save access.",
    refreshes: DOCUMENT_LISTS,
  }),
};
