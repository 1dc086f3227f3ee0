/**
 * The personnel file of one workspace user below /employees/<userId>: contact
 * details and uploaded paperwork. The user id is a text that may hold "/", "|"
 * or blanks, so every path carries it percent-encoded.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export interface EmployeeContact {
  contact_email: string | null;
  phone: string | null;
  mailing_address: string | null;
  hire_date: string | null;
  emergency_contact_name: string | null;
  emergency_contact_phone: string | null;
}

export const DOCUMENT_TYPES = ["Application", "W-4", "W-9", "I-9", "Other"] as const;
export type DocumentType = (typeof DOCUMENT_TYPES)[number];

export interface EmployeePaperwork {
  id: number;
  document_type: string;
  filename: string;
  size_bytes: number;
  media_type: string;
}

export interface PaperworkUpload {
  document_type: DocumentType;
  filename: string;
  /** The file as a data URL: "data:<media type>;base64,<Base64 of the bytes>". */
  file_url: string;
}

/** How many documents one page of the list holds. */
export const PAPERWORK_PAGE_SIZE = 100;

export const employeeRecordKeys = {
  contact: (userId: string) => ["employee-contact", userId] as const,
  paperwork: (userId: string) => ["employee-paperwork", userId] as const,
  paperworkPage: (userId: string, page: number) => ["employee-paperwork", userId, page] as const,
};

const employeePath = (userId: string, rest: string) => `/employees/${encodeURIComponent(userId)}${rest}`;
const documentPath = (userId: string, documentId: number, rest = "") => employeePath(userId, `/paperwork/${documentId}${rest}`);

export function getEmployeeContact(userId: string): Promise<EmployeeContact> {
  return apiRequest<EmployeeContact>(employeePath(userId, "/contact"));
}

export function saveEmployeeContact(userId: string, contact: EmployeeContact): Promise<EmployeeContact> {
  return apiRequest<EmployeeContact>(employeePath(userId, "/contact"), { method: "PUT", body: JSON.stringify(contact) });
}

export function listPaperwork(userId: string, page: number): Promise<EmployeePaperwork[]> {
  return apiRequest<EmployeePaperwork[]>(employeePath(userId, `/paperwork?offset=${page * PAPERWORK_PAGE_SIZE}`));
}

export async function uploadPaperwork(userId: string, upload: PaperworkUpload): Promise<void> {
  await apiRequest(employeePath(userId, "/paperwork"), { method: "POST", body: JSON.stringify(upload) });
}

export async function deletePaperwork(userId: string, documentId: number): Promise<void> {
  await apiRequest(documentPath(userId, documentId), { method: "DELETE" });
}

/** The stored file; `inline` asks for it to be shown rather than saved. */
export async function fetchPaperworkFile(userId: string, documentId: number, inline = false): Promise<Blob> {
  const file = await apiRequest(documentPath(userId, documentId, `/download${inline ? "?inline=true" : ""}`), {
    responseType: "blob",
  });
  return file ?? new Blob([]);
}

export function employeeContactQueryOptions(userId: string) {
  return queryOptions({ queryKey: employeeRecordKeys.contact(userId), queryFn: () => getEmployeeContact(userId) });
}

export function paperworkPageQueryOptions(userId: string, page: number) {
  return queryOptions({ queryKey: employeeRecordKeys.paperworkPage(userId, page), queryFn: () => listPaperwork(userId, page) });
}

export const useEmployeeContact = (userId: string) => useQuery(employeeContactQueryOptions(userId));
export const usePaperworkPage = (userId: string, page: number) => useQuery(paperworkPageQueryOptions(userId, page));
