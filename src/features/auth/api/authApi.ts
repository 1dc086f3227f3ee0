/**
 * Thin wrappers over the service's sign-in, account and session endpoints.
 * Pages call these and never build the requests themselves.
 */
import { apiRequest } from "../../../lib/api";
import type { CurrentUser } from "../../../lib/currentUser";
import { analyticsContext } from "@/lib/analytics";
import { LEGAL_CONSENT } from "../lib/legal";

export const ACCOUNT_LINK_HEADER = "X-Velmora-Account-Link";

export interface SignInAnswer {
  access_token: string;
}

export interface MessageAnswer {
  message: string;
}

export interface EmailVerificationAnswer {
  access_token?: string;
  redirect_to?: string;
}

export type HandoffStatus = "created" | "native_registered" | "authorized" | "exchanged" | (string & {});

export interface HandoffIntent {
  intent_id: string;
  status: HandoffStatus;
  expires_in: number;
}

export interface HandoffStatusAnswer {
  status: HandoffStatus;
}

export type AccountLinkMode = "forgot-password" | "recover-account" | "verification-email";

export type LegalConsent = typeof LEGAL_CONSENT;

export interface RegistrationProfile {
  full_name: string;
  company_name: string;
  phone_number: string;
}

export interface PasswordChange {
  current_password: string;
  new_password: string;
  confirm_new_password: string;
}

function post<T>(path: string, body?: unknown, options: { authenticated?: boolean; headers?: Record<string, string> } = {}) {
  return apiRequest(path, {
    method: "POST",
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    ...options,
  }) as Promise<T>;
}

/** Marks a verification or reset opened from an account link that carried no token. */
function accountLinkHeaders(token: string): Record<string, string> | undefined {
  return token === "" ? { [ACCOUNT_LINK_HEADER]: "1" } : undefined;
}

export function loginWithPassword(email: string, password: string): Promise<SignInAnswer> {
  return post("/auth/login", { email, password, analytics: analyticsContext() }, { authenticated: false });
}

export function registerAccount(
  email: string,
  password: string,
  nativeVerificationFlow: string | null,
  consent: LegalConsent,
  profile: RegistrationProfile,
): Promise<unknown> {
  return post(
    "/auth/register",
    { email, password, native_verification_flow: nativeVerificationFlow, analytics: analyticsContext(), ...consent, ...profile },
    { authenticated: false },
  );
}

export function requestAccountLink(mode: AccountLinkMode, email: string): Promise<MessageAnswer> {
  return post(`/auth/${mode}`, { email }, { authenticated: false });
}

export function submitEmailVerification(token: string, nativeHandoff = false): Promise<EmailVerificationAnswer> {
  const headers = accountLinkHeaders(token);
  return post(
    "/auth/verify-email",
    { token, native_handoff: nativeHandoff, analytics: analyticsContext() },
    { authenticated: false, ...(headers ? { headers } : {}) },
  );
}

export function resetPassword(token: string, password: string, confirmation: string): Promise<MessageAnswer> {
  const headers = accountLinkHeaders(token);
  return post(
    "/auth/reset-password",
    { token, password, confirm_password: confirmation },
    { authenticated: false, ...(headers ? { headers } : {}) },
  );
}

/** Accepts the agreement versions of the record shown to the user (not fixed constants). */
export function acceptLegalVersions(
  user: Pick<CurrentUser, "terms_version" | "privacy_version" | "eula_version">,
): Promise<CurrentUser> {
  return post("/auth/legal-acceptance", {
    terms_accepted: true,
    privacy_accepted: true,
    eula_accepted: true,
    terms_version: user.terms_version,
    privacy_version: user.privacy_version,
    eula_version: user.eula_version,
  });
}

export function refreshSession(): Promise<SignInAnswer> {
  return post("/auth/refresh");
}

export function logout(): Promise<unknown> {
  return post("/auth/logout");
}

export function changePassword(change: PasswordChange): Promise<unknown> {
  return post("/auth/change-password", change);
}

export function createHandoffIntent(): Promise<HandoffIntent> {
  return post("/auth/native-handoff/intents");
}

export function readHandoffBrowserStatus(intentId: string): Promise<HandoffStatusAnswer> {
  return post("/auth/native-handoff/browser-status", { intent_id: intentId });
}

export function authorizeHandoffIntent(intentId: string): Promise<HandoffStatusAnswer> {
  return post("/auth/native-handoff/authorize", { intent_id: intentId });
}
