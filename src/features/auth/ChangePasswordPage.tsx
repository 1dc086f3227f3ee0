/**
 * Replacing a temporary password. Reached by a user whose record demands a
 * new password; a successful change signs out everywhere, so the next sign-in
 * uses the new password.
 */
import { useRef, type FormEvent } from "react";
import { KeyRound } from "lucide-react";
import { Navigate, useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { FullPageLoader } from "../../components/FullPageLoader";
import { useCurrentUser } from "../../lib/currentUser";
import { useAuthStore } from "../../lib/tokenStore";
import { useResourceWrite } from "@/records/resourceWrite";
import { accountWrites } from "./api/accountWrites";
import type { PasswordChange } from "./api/authApi";
import { endNativeSession, hasToken } from "./session/nativeSession";
import { PasswordInput } from "@/components/PasswordInput";
import { PASSWORD_MAX_LENGTH, PASSWORD_MIN_LENGTH, PASSWORD_REQUIREMENTS } from "@/lib/passwordRules";

export { PASSWORD_MAX_LENGTH } from "@/lib/passwordRules";

const PASSWORD_CHANGED_PATH = "/login?passwordChanged=1";

const inputClass = "h-12 w-full rounded-lg border border-ink/10 px-4";
const labelClass = "mb-2 block text-sm font-medium";

export function ChangePasswordPage() {
  const token = useAuthStore((state) => state.token);
  const signedIn = hasToken(token);
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  // Set once the change succeeded: the sign-out that follows must not look like a visitor without a token.
  const changed = useRef(false);

  const userQuery = useCurrentUser({ enabled: signedIn });

  const mutation = useResourceWrite(accountWrites.changePassword, {
    onSuccess: async () => {
      try {
        await endNativeSession();
      } catch (error) {
        console.warn("VELMORA could not end the native session.", error);
      }
      changed.current = true;
      useAuthStore.getState().clearToken();
      queryClient.clear();
      navigate(PASSWORD_CHANGED_PATH, { replace: true });
    },
  });

  if (changed.current) return <Navigate to={PASSWORD_CHANGED_PATH} replace />;
  if (!signedIn) return <Navigate to="/login" replace />;
  if (userQuery.isPending) return <FullPageLoader />;
  if (userQuery.isError) return <Navigate to="/login" replace />;
  if (userQuery.data.must_change_password !== true) return <Navigate to="/app" replace />;

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const data = new FormData(event.currentTarget);
    const change: PasswordChange = {
      current_password: String(data.get("current-password") ?? ""),
      new_password: String(data.get("new-password") ?? ""),
      confirm_new_password: String(data.get("confirm-password") ?? ""),
    };
    if (change.new_password !== change.confirm_new_password) {
      mutation.clearError();
      const confirm = event.currentTarget.elements.namedItem("confirm-password");
      if (confirm instanceof HTMLInputElement) {
        confirm.setCustomValidity("New passwords do not match.");
        confirm.reportValidity();
        // Cleared at once, so the next submission is checked afresh.
        confirm.setCustomValidity("");
      }
      return;
    }
    void mutation.run(change);
  }

  const running = mutation.isPending;
  return (
    <main className="grid min-h-screen place-items-center bg-linen px-6 py-10 text-ink">
      <div className="w-full max-w-md rounded-lg bg-white p-8 shadow-shell ring-1 ring-ink/5">
        <div className="mb-6 grid h-12 w-12 place-items-center rounded-lg bg-auth-panel text-auth-panel-foreground">
          <KeyRound size={24} aria-hidden="true" />
        </div>
        <h1 className="text-2xl font-semibold tracking-tight">Create your password</h1>
        <p className="mb-6 mt-2 text-sm leading-6 text-graphite/70">Replace the temporary password before entering VELMORA.</p>
        <form
          id="change-password-form"
          name="change-password"
          method="post"
          action="/api/v1/auth/change-password"
          autoComplete="on"
          onSubmit={submit}
        >
          <input
            id="change-password-username"
            name="username"
            type="email"
            autoComplete="username"
            value={userQuery.data.email ?? ""}
            readOnly
            hidden
          />
          <label htmlFor="current-password" className={labelClass}>
            Temporary password
          </label>
          <PasswordInput
            id="current-password"
            name="current-password"
            autoComplete="current-password"
            maxLength={PASSWORD_MAX_LENGTH}
            required
            visibilityLabel="temporary password"
            className={`${inputClass} mb-5`}
          />
          <label htmlFor="new-password" className={labelClass}>
            New password
          </label>
          <PasswordInput
            id="new-password"
            name="new-password"
            autoComplete="new-password"
            minLength={PASSWORD_MIN_LENGTH}
            maxLength={PASSWORD_MAX_LENGTH}
            required
            visibilityLabel="new password"
            className={`${inputClass} mb-2`}
          />
          <p className="mb-5 text-xs leading-5 text-graphite/70">{PASSWORD_REQUIREMENTS}</p>
          <label htmlFor="confirm-password" className={labelClass}>
            Confirm new password
          </label>
          <PasswordInput
            id="confirm-password"
            name="confirm-password"
            autoComplete="new-password"
            minLength={PASSWORD_MIN_LENGTH}
            maxLength={PASSWORD_MAX_LENGTH}
            required
            visibilityLabel="new password confirmation"
            className={`${inputClass} mb-5`}
          />
          {mutation.error && (
            <div className="mb-5 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">{mutation.error}</div>
          )}
          <button
            type="submit"
            disabled={running}
            className="h-12 w-full rounded-lg bg-auth-panel font-semibold text-auth-panel-foreground disabled:opacity-60"
          >
            {running ? "Changing password" : "Continue to VELMORA"}
          </button>
        </form>
      </div>
    </main>
  );
}

export default ChangePasswordPage;
