/**
 * Confirms an e-mail address from a verification link, from the account
 * window without a token in the address, or from the token the desktop shell
 * received through its verify-email link. A verification that comes back with
 * a session for /app signs the person in.
 */
import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { isDesktopShellRuntime } from "../../../lib/runtime";
import { useAuthStore } from "../../../lib/tokenStore";
import { ErrorNotice, Notice, authButtonClass } from "../components/AuthLayout";
import { accountWrites } from "../api/accountWrites";
import { removeUrlParams, takeNativeVerificationCallback } from "./accountWindow";
import { AccountAccessLayout } from "./AccountAccessLayout";
import { ACCOUNT_LINK_FRAGMENT } from "./ResetPasswordPage";

export const COMPANION_WELCOME_KEY = "project-velmora-companion-welcome";
const CALLBACK_USED = "This verification callback is invalid or has already been used.";
const CALLBACK_INVALID = "This verification callback is invalid.";

export function VerifyEmailPage() {
  const [searchParams] = useSearchParams();
  const location = useLocation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const token = searchParams.get("token") ?? "";
  const fromAccountLink = location.hash === ACCOUNT_LINK_FRAGMENT;
  const nativeCallback = isDesktopShellRuntime() && searchParams.get("native-callback") === "1";
  // Kept here, not by the write: it covers the start before the verification, and the shell's stored token read first.
  const [busy, setBusy] = useState(token !== "" || fromAccountLink || nativeCallback);
  const [verified, setVerified] = useState(false);
  const [callbackError, setCallbackError] = useState<string | null>(null);
  const [signingIn, setSigningIn] = useState(false);
  const started = useRef(false);

  const mutation = useResourceWrite(accountWrites.verifyEmail, {
    onSuccess: (answer, submission) => {
      setVerified(true);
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
  });
  const { run } = mutation;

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
          void run({ token: stored, native: true }).finally(() => setBusy(false));
        },
        (error: unknown) => {
          // Only an error object speaks for itself: a refused shell command reads as an invalid callback.
          setCallbackError(error instanceof Error ? errorText(error, CALLBACK_INVALID) : CALLBACK_INVALID);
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
      void run({ token, native: false }).finally(() => setBusy(false));
    });
  }, [nativeCallback, token, fromAccountLink, run]);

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
      {verified ? (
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
      {mutation.error && (
        <div className="mt-4">
          <ErrorNotice>{mutation.error}</ErrorNotice>
        </div>
      )}
    </AccountAccessLayout>
  );
}
