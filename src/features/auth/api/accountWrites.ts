/**
 * The writes of the account pages and the agreement screen: sign-up, the
 * e-mailed links, a new password, the e-mail verification, the change of a
 * temporary password and the acceptance of the agreements. Only the
 * acceptance changes a read the pages show: its answer is the user record.
 */
import { ApiError, CONNECTION_FAILED_MESSAGE, isLegalAcceptanceRequiredError } from "@/lib/api";
import { CURRENT_USER_QUERY_KEY, type CurrentUser } from "@/lib/currentUser";
import { writeOptions } from "@/records/resourceWrite";
import { LEGAL_CONSENT } from "../lib/legal";
import {
  acceptLegalVersions,
  changePassword,
  registerAccount,
  requestAccountLink,
  resetPassword,
  submitEmailVerification,
  type AccountLinkMode,
  type EmailVerificationAnswer,
  type PasswordChange,
  type RegistrationProfile,
} from "./authApi";

/** A verification without any answer by then is reported as a connection failure. */
export const VERIFICATION_TIMEOUT_MS = 30_000;

export interface Registration extends RegistrationProfile {
  email: string;
  password: string;
  nativeFlow: string | null;
  /** Measures the request for the sign-up funnel. */
  track: <T>(request: () => Promise<T>) => Promise<T>;
}

export interface EmailVerification {
  token: string;
  /** The token came from the desktop shell's verify-email link. */
  native: boolean;
}

/** The service's answer, or a connection failure once the wait is over. */
function verifyWithin(submission: EmailVerification, timeoutMs: number): Promise<EmailVerificationAnswer> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new ApiError(CONNECTION_FAILED_MESSAGE, 0, "timeout")), timeoutMs);
    submitEmailVerification(submission.token, submission.native).then(
      (answer) => {
        clearTimeout(timer);
        resolve(answer);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

export const accountWrites = {
  register: writeOptions({
    write: ({ track, email, password, nativeFlow, full_name, company_name, phone_number }: Registration) =>
      track(() => registerAccount(email, password, nativeFlow, LEGAL_CONSENT, { full_name, company_name, phone_number })),
    failureText: "Account could not be created.",
  }),
  requestLink: writeOptions({
    write: ({ mode, email }: { mode: AccountLinkMode; email: string }) => requestAccountLink(mode, email),
    failureText: "The email could not be sent.",
  }),
  resetPassword: writeOptions({
    write: ({ token, password, confirmation }: { token: string; password: string; confirmation: string }) =>
      resetPassword(token, password, confirmation),
    failureText: "Password could not be changed.",
  }),
  verifyEmail: writeOptions({
    write: (submission: EmailVerification) => verifyWithin(submission, VERIFICATION_TIMEOUT_MS),
    failureText: "Your email could not be verified.",
  }),
  changePassword: writeOptions({
    write: (change: PasswordChange) => changePassword(change),
    failureText: "Password could not be changed.",
  }),
  acceptLegal: writeOptions({
    write: (user: CurrentUser) => acceptLegalVersions(user),
    failureText: "Acceptance could not be recorded. Please try again.",
    storeAnswer: (queryClient, updated) => {
      // Pages refused for want of acceptance load afresh.
      queryClient.removeQueries({ predicate: (query) => isLegalAcceptanceRequiredError(query.state.error) });
      queryClient.setQueryData(CURRENT_USER_QUERY_KEY, updated);
    },
  }),
};
