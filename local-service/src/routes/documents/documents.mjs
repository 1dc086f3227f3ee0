// Company documents: listed 100 at a time (all, or one folder's), uploaded by
// administrators as a data URL inside the JSON body, moved, deleted, and
// answered as files to view (everyone with the area) or download (the owner
// and those with the download right).
import { HttpError, noContent, reply } from "../../http.mjs";
import { scoped } from "../../access.mjs";
import { createRecord, deleteRecord, updateRecord } from "../../records.mjs";
import { t, unprocessable } from "../../validation.mjs";
import {
  DOCUMENTS_AREA,
  DOWNLOAD_REFUSED,
  MANAGERS,
  byNewest,
  canSeeFolder,
  mayDownload,
  publicDocument,
  visibleDocument,
  visibleFolder,
} from "./documentRecords.mjs";
import {
  DOCUMENT_MEDIA_TYPES,
  MAX_DOCUMENT_BYTES,
  contentMatches,
  fileHeaders,
  safeFileName,
} from "../../shared/documentFiles.mjs";
import { COMPANY_DOCUMENTS, DOCUMENT_FOLDERS } from "../../store/seed/documents.mjs";

export const DOCUMENT_PAGE_SIZE = 100;

const SIZE_REFUSED = "Choose a file between 1 byte and 5 MB.";
const TYPE_REFUSED = "Choose a PDF, text, PNG or JPEG file.";
const DATA_URL = /^data:([^;,]*);base64,/;
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

const UPLOAD = {
  title: t.string({ required: true, trim: true, max: 255 }),
  filename: t.string({ required: true, max: 1000 }),
  file_url: t.string({ required: true, max: 7 * 1024 * 1024 }),
  folder_id: t.integer({ min: 1, nullable: true }),
};

const refuseFile = (message) => unprocessable(["body", "file_url"], message);

/** The media type and bytes of an upload's data URL, checked against each other and the size limit. */
export function uploadedFile(fileUrl) {
  const match = DATA_URL.exec(fileUrl);
  if (!match) throw refuseFile("The file must arrive as a Base64 data URL.");
  const mediaType = match[1].toLowerCase();
  if (!DOCUMENT_MEDIA_TYPES.includes(mediaType)) throw refuseFile(TYPE_REFUSED);
  const text = fileUrl.slice(match[0].length);
  if (text.length % 4 !== 0 || !BASE64.test(text)) throw refuseFile("The file data is damaged. Choose the file again.");
  const data = Buffer.from(text, "base64");
  if (data.length > MAX_DOCUMENT_BYTES) throw new HttpError(413, SIZE_REFUSED);
  if (data.length === 0) throw refuseFile(SIZE_REFUSED);
  if (!contentMatches(mediaType, data)) throw refuseFile("The file’s content does not match its type.");
  return { mediaType, data };
}

function fileAnswer(context, disposition) {
  const document = visibleDocument(context, context.params.id);
  context.res.writeHead(200, fileHeaders(document, disposition));
  context.res.end(document.data);
}

export const routes = [
  {
    method: "GET",
    path: "/documents",
    ...DOCUMENTS_AREA,
    query: { offset: t.integer({ min: 0, default: 0 }), folder_id: t.integer({ min: 1 }) },
    handler(context) {
      const { store, customer, user, queryInput } = context;
      const folderId = queryInput.folder_id;
      if (folderId !== undefined) visibleFolder(context, folderId);
      const folders = store.table(DOCUMENT_FOLDERS);
      return scoped(store.table(COMPANY_DOCUMENTS), customer)
        .filter((document) => (folderId === undefined ? true : document.folder_id === folderId))
        .filter((document) => document.folder_id === null || canSeeFolder(user, folders.get(document.folder_id) ?? {}))
        .sort(byNewest)
        .slice(queryInput.offset, queryInput.offset + DOCUMENT_PAGE_SIZE)
        .map(publicDocument);
    },
  },
  {
    method: "POST",
    path: "/documents",
    ...MANAGERS,
    body: UPLOAD,
    handler(context) {
      const { store, customer, input } = context;
      const folderId = input.folder_id ?? null;
      if (folderId !== null) visibleFolder(context, folderId);
      const { mediaType, data } = uploadedFile(input.file_url);
      const document = createRecord(
        context,
        COMPANY_DOCUMENTS,
        {
          customer_id: customer.id,
          title: input.title,
          filename: safeFileName(input.filename),
          media_type: mediaType,
          size_bytes: data.length,
          folder_id: folderId,
          created_at: store.now().toISOString(),
          data,
        },
        { objectType: "company_document" },
      );
      return reply(201, publicDocument(document));
    },
  },
  {
    method: "PATCH",
    path: "/documents/:id",
    ...MANAGERS,
    body: { folder_id: t.integer({ required: true, min: 1, nullable: true }) },
    handler(context) {
      const document = visibleDocument(context, context.params.id);
      const folderId = context.input.folder_id;
      if (folderId !== null) visibleFolder(context, folderId);
      // Taking a document out of a restricted folder shows it to others: only the owner decides that.
      const from = document.folder_id === null ? null : context.store.table(DOCUMENT_FOLDERS).get(document.folder_id);
      if (from && Array.isArray(from.allowed_user_ids) && folderId !== from.id && !context.user.is_owner) {
        throw new HttpError(403, "Only the Owner can move a document out of a restricted folder.");
      }
      updateRecord(context, document, { folder_id: folderId }, { objectType: "company_document" });
      return noContent();
    },
  },
  {
    method: "DELETE",
    path: "/documents/:id",
    ...MANAGERS,
    handler(context) {
      deleteRecord(context, COMPANY_DOCUMENTS, visibleDocument(context, context.params.id), { objectType: "company_document" });
      return noContent();
    },
  },
  { method: "GET", path: "/documents/:id/view", ...DOCUMENTS_AREA, handler: (context) => fileAnswer(context, "inline") },
  {
    method: "GET",
    path: "/documents/:id/download",
    ...DOCUMENTS_AREA,
    handler(context) {
      if (!mayDownload(context.user)) throw new HttpError(403, DOWNLOAD_REFUSED);
      fileAnswer(context, "attachment");
    },
  },
];
