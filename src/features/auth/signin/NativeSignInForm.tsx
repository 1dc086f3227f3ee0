/**
 * The sign-in form of the desktop shell's main window: the shell signs in
 * natively and keeps the session; the page then imports the shell's token.
 */
import { useRef, useState, type FormEvent } from "react";
import { errorText } from "@/lib/errorText";
import { invoke } from "../../../lib/desktop/bridge";
import { AuthLayout, ErrorNotice, Field, authButtonClass, authInputClass } from "../components/AuthLayout";
import { importNativeSession } from "../session/nativeSession";
import { PasswordInput } from "@/components/PasswordInput";
import { PasswordChangedNotice } from "./PasswordChangedNotice";

const FALLBACK_ERROR = "Unable to sign in. Please try again.";

export function NativeSignInForm() {
  const inFlight = useRef(false);
  // Kept here, not by a write: the sign-in is the shell's native command, then the import of its session.
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (inFlight.current) return;
    inFlight.current = true;
    setBusy(true);
    setError(null);

    const form = event.currentTarget;
    const data = new FormData(form);
    const email = String(data.get("email") ?? "").trim();
    const password = String(data.get("password") ?? "");
    // The password does not stay on screen, whatever the outcome.
    const passwordField = form.elements.namedItem("password");
    if (passwordField instanceof HTMLInputElement) passwordField.value = "";

    try {
      await invoke("sign_in_windows", { email, password });
      // The change event brings the token in as well; whichever comes first stores it.
      await importNativeSession();
    } catch (reason) {
      setError(errorText(reason, FALLBACK_ERROR));
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
  };

  return (
    <AuthLayout>
      <div className="rounded-xl bg-white p-7 shadow-shell ring-1 ring-ink/5 sm:p-9">
        <h1 className="text-3xl font-semibold tracking-tight">Sign in</h1>
        <p className="mb-7 mt-2 text-sm text-graphite">Welcome back to VELMORA.</p>
        <PasswordChangedNotice />
        <form className="space-y-4" onSubmit={(event) => void submit(event)}>
          <Field label="Email">
            <input className={authInputClass} name="email" type="email" autoComplete="email" required disabled={busy} />
          </Field>
          <Field label="Password">
            <PasswordInput
              className={authInputClass}
              name="password"
              autoComplete="current-password"
              required
              disabled={busy}
              visibilityLabel="password"
            />
          </Field>
          {error !== null ? (
            <div>
              <ErrorNotice>{error}</ErrorNotice>
            </div>
          ) : null}
          <button type="submit" className={authButtonClass} disabled={busy}>
            {busy ? "Signing in…" : "Sign In"}
          </button>
        </form>
      </div>
    </AuthLayout>
  );
}
