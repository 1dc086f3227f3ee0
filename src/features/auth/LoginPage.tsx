/**
 * The sign-in page. Four faces: a signed-in user is sent on (an operator to the console); the
 * desktop shell's main window gets the native form; any other shell window waits;
 * a plain browser gets the sign-in card (or the hand-off panel).
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { Navigate, useNavigate, useSearchParams } from "react-router";
import { FullPageLoader } from "../../components/FullPageLoader";
import { isDesktopShellRuntime } from "../../lib/runtime";
import { useAuthStore } from "../../lib/tokenStore";
import { AuthLayout } from "./components/AuthLayout";
import { authorizeHandoffIntent, createHandoffIntent, readHandoffBrowserStatus } from "./api/authApi";
import { HandoffAppUnavailableError, runBrowserHandoff } from "./signin/browserHandoff";
import { BrowserSignInForm } from "./signin/BrowserSignInForm";
import { HandoffPanel, type HandoffState } from "./signin/HandoffPanel";
import { sanitizeReturnTo } from "./lib/legal";
import { hasToken } from "./session/nativeSession";
import { NativeSignInForm } from "./signin/NativeSignInForm";
import { useSignInLanding } from "./signin/useSignInLanding";
import "./LoginPage.css";

export { AuthLayout, ErrorNotice, Field, Notice, authButtonClass, authInputClass } from "./components/AuthLayout";
export { HandoffAppUnavailableError, runBrowserHandoff } from "./signin/browserHandoff";

declare global {
  interface Window {
    __VELMORA_WINDOWS_DESKTOP__?: boolean;
  }
}

/** The sign-in page's window title: the application's name alone. */
export const SIGN_IN_TITLE = "VELMORA";

export function LoginPage() {
  const desktop = isDesktopShellRuntime();
  // Signing out leaves the last page's title behind; the sign-in page names itself.
  useEffect(() => {
    document.title = SIGN_IN_TITLE;
  }, []);
  const token = useAuthStore((state) => state.token);
  const signedIn = hasToken(token);
  const [searchParams] = useSearchParams();
  const navigate = useNavigate();
  const returnTo = desktop ? null : sanitizeReturnTo(searchParams.get("returnTo"), window.location.origin);
  const [remember, setRemember] = useState(true);
  const [handoffState, setHandoffState] = useState<HandoffState>("idle");
  const handoffInFlight = useRef(false);

  const landing = useSignInLanding(signedIn, returnTo);
  useEffect(() => {
    if (!desktop && landing !== null) navigate(landing, { replace: true });
  }, [desktop, landing, navigate]);

  const startHandoff = useCallback(async () => {
    if (handoffInFlight.current) return;
    handoffInFlight.current = true;
    setHandoffState("opening");
    try {
      await runBrowserHandoff({
        createIntent: createHandoffIntent,
        readStatus: readHandoffBrowserStatus,
        authorize: authorizeHandoffIntent,
      });
      setHandoffState("opened");
    } catch (error) {
      setHandoffState(error instanceof HandoffAppUnavailableError ? "unavailable" : "failed");
    } finally {
      handoffInFlight.current = false;
    }
  }, []);

  if (desktop && signedIn)
    return landing === null ? <FullPageLoader label="Opening VELMORA…" /> : <Navigate replace to={landing} />;
  if (desktop && window.__VELMORA_WINDOWS_DESKTOP__ === true) return <NativeSignInForm />;
  if (desktop || signedIn) return <FullPageLoader label="Opening VELMORA…" />;

  return (
    <AuthLayout>
      <div className="rounded-xl bg-white p-7 shadow-shell ring-1 ring-ink/5 sm:p-9">
        {handoffState !== "idle" ? (
          <HandoffPanel state={handoffState} onRetry={() => void startHandoff()} />
        ) : (
          <BrowserSignInForm remember={remember} onRememberChange={setRemember} />
        )}
      </div>
    </AuthLayout>
  );
}
