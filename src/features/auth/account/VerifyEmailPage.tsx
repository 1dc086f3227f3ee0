/**
 * Confirms an e-mail address from a verification link, from the account
 * window without a token in the address, or from the token the desktop shell
 * received through its verify-email link. A verification that comes back with
 * a session for /app signs the person in.
 */
import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { ApiError, CONNECTION_FAILED_MESSAGE } from "../../../lib/api";
import { isDesktopShellRuntime } from "../../../lib/runtime";
import { useAuthStore } from "../../../lib/tokenStore";
import { ErrorNotice, Notice, authButtonClass } from "../components/AuthLayout";
import { submitEmailVerification, type EmailVerificationAnswer } from "../api/authApi";
import { removeUrlParams, takeNativeVerificationCallback } from "./accountWindow";
import { AccountAccessLayout } from "./AccountAccessLayout";
import { ACCOUNT_LINK_FRAGMENT } from "./ResetPasswordPage";

export const COMPANION_WELCOME_KEY = "project-velmora-companion-welcome";
/** A verification without any answer by then is reported as a connection failure. */
export const VERIFICATION_TIMEOUT_MS = 30_000;

const CALLBACK_USED = "This verification callback is invalid or has already been used.";
const CALLBACK_INVALID = "This verification callback is invalid.";

interface Submission {
  token: string;
  native: boolean;
}

/** The service's answer, or a connection failure once the wait is over. */
function verifyWithin(submission: Submission, timeoutMs: number): Promise<EmailVerificationAnswer> {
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

export function VerifyEmailPage() {
  const [searchParams] = useSearchParams();
  const location = useLocation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const token = searchParams.get("token") ?? "";
  const fromAccountLink = location.hash === ACCOUNT_LINK_FRAGMENT;
  const nativeCallback = isDesktopShellRuntime() && searchParams.get("native-callback") === "1";
  const [busy, setBusy] = useState(token !== "" || fromAccountLink || nativeCallback);
  const [callbackError, setCallbackError] = useState<string | null>(null);
  const [signingIn, setSigningIn] = useState(false);
  const started = useRef(false);

  const mutation = useMutation({
    mutationFn: (submission: Submission) => verifyWithin(submission, VERIFICATION_TIMEOUT_MS),
    onSuccess: (answer, submission) => {
      removeUrlParams("token");
      if (
        typeof answer?.access_token === "string" &&
        answer.access_token &&
        answer.redirect_to === "/app" &&
        !submission.native
      ) {
        queryClient.clear();
        useAuthStore.getState().setToken(answer.access_token, false);
        // Written after setToken, whose clean-up of the session's keys would remove it.
        window.sessionStorage.setItem(COMPANION_WELCOME_KEY, "1");
        setSigningIn(true);
        navigate("/app", { replace: true });
      }
    },
    onSettled: () => setBusy(false),
  });
  const { mutate } = mutation;

  useEffect(() => {
    if (started.current) return;
    if (nativeCallback) {
      started.current = true;
      takeNativeVerificationCallback().then(
        (stored) => {
          if (stored === null) {
            setCallbackError(CALLBACK_USED);
            setBusy(false);
            return;
          }
          mutate({ token: stored, native: true });
        },
        (error: unknown) => {
          setCallbackError(error instanceof Error ? error.message : CALLBACK_INVALID);
          setBusy(false);
        },
      );
      return;
    }
    if (token === "" && !fromAccountLink) return;
    // Deferred and checked again, so a start-up effect that runs twice still submits once.
    queueMicrotask(() => {
      if (started.current) return;
      started.current = true;
      mutate({ token, native: false });
    });
  }, [nativeCallback, token, fromAccountLink, mutate]);

  if (signingIn) {
    return (
      <AccountAccessLayout title="Welcome to VELMORA" description="Opening your workspace…">
        <p role="status">Signing you in securely…</p>
      </AccountAccessLayout>
    );
  }

  return (
    <AccountAccessLayout
      title="Verify your email"
      description="Verification links are secure, expire automatically, and work only once."
    >
      {mutation.isSuccess ? (
        <Notice>Your email is verified.</Notice>
      ) : (
        <button type="button" disabled className={authButtonClass}>
          {busy || mutation.isPending ? "Verifying…" : "Verification unavailable"}
        </button>
      )}
      {callbackError && (
        <div className="mt-4">
          <ErrorNotice>{callbackError}</ErrorNotice>
        </div>
      )}
      {mutation.isError && (
        <div className="mt-4">
          <ErrorNotice>{mutation.error.message}</ErrorNotice>
        </div>
      )}
    </AccountAccessLayout>
  );
}
