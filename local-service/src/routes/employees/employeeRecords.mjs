// The personnel file of one workspace user below /employees/<userId>: contact
// and emergency details, and uploaded paperwork (listed 100 at a time, newest
// first, downloaded with its stored type). The owner keeps everyone's file, an
// administrator only members'. The user's text id arrives percent-encoded.
import { HttpError, created, noContent } from "../../http.mjs";
import { scoped } from "../../access.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { fileHeaders } from "../../shared/documentFiles.mjs";
import { EMPLOYEE_CONTACTS, EMPLOYEE_PAPERWORK } from "../../store/seed/employeeRecords.mjs";
import { paperworkFileProblem, readDataUrl } from "./paperworkFiles.mjs";

export const PAPERWORK_PAGE = 100;
export const DOCUMENT_TYPES = ["Application", "W-4", "W-9", "I-9", "Other"];
// The largest data URL of a 5 MB file is 6,990,536 characters; the rest is room for the other fields.
export const PAPERWORK_BODY_BYTES = 8 * 1024 * 1024;

const KEEPERS = { role: "admin", area: null, refusal: "Only the owner and administrators can keep employee records." };
const CONTACT_FIELDS = [
  "contact_email",
  "phone",
  "mailing_address",
  "hire_date",
  "emergency_contact_name",
  "emergency_contact_phone",
];
const CONTACT = {
  contact_email: t.string({ nullable: true, trim: true, email: true, max: 255 }),
  phone: t.string({ nullable: true, trim: true, max: 60 }),
  mailing_address: t.string({ nullable: true, trim: true, max: 1000 }),
  hire_date: t.date({ nullable: true }),
  emergency_contact_name: t.string({ nullable: true, trim: true, max: 200 }),
  emergency_contact_phone: t.string({ nullable: true, trim: true, max: 60 }),
};
const UPLOAD = {
  document_type: t.enum(DOCUMENT_TYPES, { required: true }),
  filename: t.string({ required: true, trim: true, max: 255 }),
  file_url: t.string({ required: true }),
};

/** The customer's user named in the path, when the viewer may keep that user's file. */
function employeeOf({ store, customer, user, params }) {
  const employee = store.users.get(params.userId);
  if (!employee || employee.customer_id !== customer.id) throw new HttpError(404, "User not found.");
  if (!user.is_owner && employee.role !== "member") throw new HttpError(403, "Administrators keep the records of members only.");
  return employee;
}

export function emptyContact() {
  return Object.fromEntries(CONTACT_FIELDS.map((field) => [field, null]));
}

const contactOf = (store, employee) => ({ ...emptyContact(), ...store.collection(EMPLOYEE_CONTACTS).get(employee.id) });

export function publicPaperwork({ id, document_type, filename, size_bytes, media_type }) {
  return { id, document_type, filename, size_bytes, media_type };
}

function documentOf(context, employee) {
  const document = context.store.table(EMPLOYEE_PAPERWORK).get(context.params.documentId);
  if (!document || document.customer_id !== context.customer.id || document.user_id !== employee.id)
    throw new HttpError(404, "Document not found.");
  return document;
}

const newestFirst = (left, right) => right.id - left.id;

export const routes = [
  {
    method: "GET",
    path: "/employees/:userId/contact",
    ...KEEPERS,
    handler: (context) => contactOf(context.store, employeeOf(context)),
  },
  {
    method: "PUT",
    path: "/employees/:userId/contact",
    ...KEEPERS,
    body: CONTACT,
    handler(context) {
      const employee = employeeOf(context);
      // Every field is sent; one left out is stored as empty.
      const contact = { ...emptyContact(), ...context.input };
      for (const field of CONTACT_FIELDS) if (contact[field] === "") contact[field] = null;
      context.store.collection(EMPLOYEE_CONTACTS).set(employee.id, contact);
      return contact;
    },
  },
  {
    method: "GET",
    path: "/employees/:userId/paperwork",
    ...KEEPERS,
    query: { offset: t.integer({ min: 0, default: 0 }) },
    handler(context) {
      const employee = employeeOf(context);
      const { offset } = context.queryInput;
      return scoped(context.store.table(EMPLOYEE_PAPERWORK), context.customer)
        .filter((document) => document.user_id === employee.id)
        .sort(newestFirst)
        .slice(offset, offset + PAPERWORK_PAGE)
        .map(publicPaperwork);
    },
  },
  {
    method: "POST",
    path: "/employees/:userId/paperwork",
    ...KEEPERS,
    body: UPLOAD,
    handler(context) {
      const employee = employeeOf(context);
      const { input, store, customer } = context;
      const upload = readDataUrl(input.file_url);
      const problem = paperworkFileProblem(upload);
      if (problem) throw unprocessable(["body", "file_url"], problem);
      const document = store.table(EMPLOYEE_PAPERWORK).insert({
        customer_id: customer.id,
        user_id: employee.id,
        document_type: input.document_type,
        filename: input.filename,
        size_bytes: upload.bytes.length,
        media_type: upload.mediaType,
        data: upload.bytes,
        created_at: store.now().toISOString(),
      });
      return created(publicPaperwork(document));
    },
  },
  {
    method: "DELETE",
    path: "/employees/:userId/paperwork/:documentId",
    ...KEEPERS,
    handler(context) {
      const document = documentOf(context, employeeOf(context));
      context.store.table(EMPLOYEE_PAPERWORK).delete(document.id);
      return noContent();
    },
  },
  {
    method: "GET",
    path: "/employees/:userId/paperwork/:documentId/download",
    ...KEEPERS,
    query: { inline: t.boolean({ default: false }) },
    handler(context) {
      const document = documentOf(context, employeeOf(context));
      context.res.writeHead(200, fileHeaders(document, context.queryInput.inline ? "inline" : "attachment"));
      context.res.end(document.data);
    },
  },
];
