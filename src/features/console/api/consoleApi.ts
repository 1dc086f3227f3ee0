// The operator console's requests: thin calls of apiRequest. The service alone
// decides who may use them; a refusal arrives as the ApiError of apiRequest.
import { apiRequest } from "@/lib/api";
import type {
  AnnouncementReceipt,
  ConsoleAccountDeletionRequest,
  ConsoleAnnouncement,
  ConsoleCustomer,
  ConsoleId,
  ConsoleImprovement,
  ConsoleReview,
  CustomerDeletionPreview,
  ImprovementStatus,
  NewConsoleAnnouncement,
} from "./consoleRecords";

const segment = (id: ConsoleId) => encodeURIComponent(String(id));

function sendJson(method: string, body: unknown) {
  return { method, body: JSON.stringify(body) };
}

export function getConsoleCustomers(): Promise<ConsoleCustomer[]> {
  return apiRequest<ConsoleCustomer[]>("/console/customers");
}

export function setCustomerEnabled(customerId: ConsoleId, enabled: boolean, confirmationName: string): Promise<ConsoleCustomer> {
  return apiRequest<ConsoleCustomer>(
    `/console/customers/${segment(customerId)}/enabled`,
    sendJson("PATCH", { enabled, confirmation_name: confirmationName }),
  );
}

export function getCustomerDeletionPreview(customerId: ConsoleId): Promise<CustomerDeletionPreview> {
  return apiRequest<CustomerDeletionPreview>(`/console/customers/${segment(customerId)}/deletion-preview`);
}

/** A DELETE that carries a JSON body: the typed name and the backup choice. */
export async function deleteConsoleCustomer(customerId: ConsoleId, confirmationName: string, skipBackup: boolean): Promise<void> {
  await apiRequest(
    `/console/customers/${segment(customerId)}`,
    sendJson("DELETE", { confirmation_name: confirmationName, skip_backup: skipBackup }),
  );
}

export function getAccountDeletionRequests(): Promise<ConsoleAccountDeletionRequest[]> {
  return apiRequest<ConsoleAccountDeletionRequest[]>("/console/account-deletion-requests");
}

export async function approveAccountDeletionRequest(requestId: ConsoleId): Promise<void> {
  await apiRequest(`/console/account-deletion-requests/${segment(requestId)}/approve`, { method: "POST" });
}

export async function denyAccountDeletionRequest(requestId: ConsoleId): Promise<void> {
  await apiRequest(`/console/account-deletion-requests/${segment(requestId)}/deny`, { method: "POST" });
}

export function getConsoleAnnouncements(offset: number): Promise<ConsoleAnnouncement[]> {
  return apiRequest<ConsoleAnnouncement[]>(`/console/announcements?offset=${offset}`);
}

export async function createConsoleAnnouncement(announcement: NewConsoleAnnouncement): Promise<void> {
  await apiRequest("/console/announcements", sendJson("POST", announcement));
}

export function getAnnouncementReceipts(announcementId: ConsoleId, offset: number): Promise<AnnouncementReceipt[]> {
  return apiRequest<AnnouncementReceipt[]>(`/console/announcements/${segment(announcementId)}/receipts?offset=${offset}`);
}

export function getConsoleReviews(): Promise<ConsoleReview[]> {
  return apiRequest<ConsoleReview[]>("/console/reviews");
}

export async function setReviewPublished(reviewId: ConsoleId, published: boolean): Promise<void> {
  await apiRequest(`/console/reviews/${segment(reviewId)}`, sendJson("PATCH", { published }));
}

export function getConsoleImprovements(): Promise<ConsoleImprovement[]> {
  return apiRequest<ConsoleImprovement[]>("/console/improvements");
}

export async function updateImprovementStatus(improvementId: ConsoleId, status: ImprovementStatus): Promise<void> {
  await apiRequest(`/console/improvements/${segment(improvementId)}`, sendJson("PATCH", { status }));
}

export async function deleteConsoleImprovement(improvementId: ConsoleId): Promise<void> {
  await apiRequest(`/console/improvements/${segment(improvementId)}`, { method: "DELETE" });
}
