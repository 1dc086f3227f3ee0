/** The sign-in form of a plain browser: the page signs in and keeps the token itself. */
import { useState, type FormEvent } from "react";
import { Link } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { ArrowRight, ShieldCheck } from "lucide-react";
import { errorText } from "@/lib/errorText";
import { ApiError, getApiBaseUrl } from "../../../lib/api";
import { useAuthStore } from "../../../lib/tokenStore";
import { ErrorNotice, Field, authButtonClass, authInputClass } from "../components/AuthLayout";
import { loginWithPassword } from "../api/authApi";
import { SUPPORT_URL } from "../lib/legal";
import { PasswordInput } from "@/components/PasswordInput";
import { PasswordChangedNotice } from "./PasswordChangedNotice";

interface BrowserSignInFormProps {
  remember: boolean;
  onRememberChange: (remember: boolean) => void;
}

/** Signs in and keeps the token; the sign-in page then sends the user where they belong. */
export function BrowserSignInForm({ remember, onRememberChange }: BrowserSignInFormProps) {
  const queryClient = useQueryClient();
  const setToken = useAuthStore((state) => state.setToken);
  // Kept here, not by a write: signing in starts a session rather than changing a record.
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<{ message: string; offline: boolean } | null>(null);

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const data = new FormData(event.currentTarget);
    const email = String(data.get("email") ?? "");
    const password = String(data.get("password") ?? "");
    setBusy(true);
    setFailure(null);
    try {
      const answer = await loginWithPassword(email, password);
      // A new session never sees the previous one's cached records.
      queryClient.clear();
      setToken(answer.access_token, remember);
    } catch (error) {
      setFailure({
        message: errorText(error, "Unable to sign in."),
        offline: error instanceof ApiError && error.status === 0,
      });
    } finally {
      setBusy(false);
    }
  };

  const needsVerification = failure?.message.toLowerCase().includes("verify your email") ?? false;

  return (
    <>
      <div className="mb-7">
        <div className="mb-4 grid h-11 w-11 place-items-center rounded-lg bg-auth-panel text-white">
          <ShieldCheck size={20} aria-hidden="true" />
        </div>
        <h1 className="text-3xl font-semibold tracking-tight">Sign in</h1>
        <p className="mt-2 text-sm text-graphite">Welcome back to VELMORA.</p>
      </div>
      <PasswordChangedNotice />
      <form className="space-y-4" onSubmit={(event) => void submit(event)}>
        <Field label="Email">
          <input className={authInputClass} name="email" type="email" autoComplete="email" required />
        </Field>
        <Field label="Password">
          <PasswordInput
            className={authInputClass}
            name="password"
            autoComplete="current-password"
            required
            visibilityLabel="password"
          />
        </Field>
        <label className="flex cursor-pointer items-center gap-2 text-sm text-graphite">
          <input
            type="checkbox"
            className="h-4 w-4 accent-pine"
            checked={remember}
            onChange={(event) => onRememberChange(event.target.checked)}
          />
          Remember Me
        </label>
        {failure ? (
          <ErrorNotice>
            {failure.message}
            {failure.offline ? <span className="mt-1 block text-xs">{getApiBaseUrl()}</span> : null}
          </ErrorNotice>
        ) : null}
        {needsVerification ? (
          <Link className="block text-center text-sm font-semibold text-pine hover:underline" to="/resend-verification">
            Resend verification email
          </Link>
        ) : null}
        <button type="submit" className={authButtonClass} disabled={busy}>
          {busy ? "Signing in…" : "Sign In"}
          <ArrowRight size={16} aria-hidden="true" />
        </button>
      </form>
      <div className="mt-6 grid grid-cols-2 gap-2 border-t border-ink/10 pt-5 text-sm">
        <Link className="font-semibold text-pine hover:underline" to="/signup">
          Create Account
        </Link>
        <Link className="text-right font-semibold text-pine hover:underline" to="/forgot-password">
          Forgot Password
        </Link>
        <Link className="col-span-2 text-center text-graphite hover:text-pine hover:underline" to="/recover-account">
          Recover Account
        </Link>
        <Link className="col-span-2 text-center text-graphite hover:text-pine hover:underline" to="/resend-verification">
          Resend Verification Email
        </Link>
        <a
          className="col-span-2 text-center text-xs text-graphite/70 hover:text-pine hover:underline"
          href={SUPPORT_URL}
          target="_blank"
          rel="noreferrer"
        >
          Support
        </a>
      </div>
    </>
  );
}
