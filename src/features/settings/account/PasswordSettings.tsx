import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import type { PasswordChange } from "@/features/auth/authApi";
import { PasswordInput } from "@/components/PasswordInput";
import { PASSWORD_MAX_LENGTH, PASSWORD_MIN_LENGTH } from "@/lib/passwordRules";
import { signOutOfSession } from "@/features/auth/signOut";
import { currentUserKeys, type CurrentUser } from "@/lib/currentUser";
import { ErrorNotice, formInputClass } from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { passwordWrites } from "../api/passwordWrites";
import { settingsPrimaryButtonClass } from "../components/settingsStyles";
import { PASSWORD_MISMATCH } from "../lib/passwordError";

const PASSWORD_CHANGED_PATH = "/login?passwordChanged=1";

const FIELDS = [
  { label: "Current password", id: "settings-current-password", autoComplete: "current-password", minLength: undefined },
  { label: "New password", id: "settings-new-password", autoComplete: "new-password", minLength: PASSWORD_MIN_LENGTH },
  {
    label: "Confirm new password",
    id: "settings-confirm-new-password",
    autoComplete: "new-password",
    minLength: PASSWORD_MIN_LENGTH,
  },
] as const;

/** Change of the own password; on success every session ends, this page's too. */
export function PasswordSettings() {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const [localError, setLocalError] = useState<string | null>(null);
  const email = queryClient.getQueryData<CurrentUser>(currentUserKeys.all)?.email ?? "";

  const mutation = useResourceWrite(passwordWrites.change, {
    onSuccess: () => {
      // The shell is asked to end its session; the token and every cached answer go at once,
      // whatever it answers, and the sign-in guard around this page leaves for the same place.
      void signOutOfSession(queryClient, PASSWORD_CHANGED_PATH);
      void navigate(PASSWORD_CHANGED_PATH, { replace: true });
    },
  });

  const submit = (event: FormEvent<HTMLFormElement>) => {
    // First of all: the passwords must never travel form-encoded to the page's origin.
    event.preventDefault();
    setLocalError(null);
    mutation.clearError();
    const data = new FormData(event.currentTarget);
    const value = (name: string) => {
      const entry = data.get(name);
      return typeof entry === "string" ? entry : "";
    };
    const change: PasswordChange = {
      current_password: value("settings-current-password"),
      new_password: value("settings-new-password"),
      confirm_new_password: value("settings-confirm-new-password"),
    };
    if (change.new_password !== change.confirm_new_password) {
      setLocalError(PASSWORD_MISMATCH);
      return;
    }
    void mutation.run(change);
  };

  // A mismatch found here goes before the service's answer.
  const error = localError ?? mutation.error;
  return (
    <form
      id="settings-change-password-form"
      name="change-password"
      method="post"
      action="/api/v1/auth/change-password"
      autoComplete="on"
      className="space-y-4"
      onSubmit={submit}
    >
      <input id="settings-password-username" name="username" type="email" autoComplete="username" value={email} readOnly hidden />
      <p className="text-sm text-ink">Changing your password signs you out of every VELMORA session.</p>
      <p className="text-sm text-graphite">
        {`Use ${PASSWORD_MIN_LENGTH}–${PASSWORD_MAX_LENGTH} characters. Known compromised or common passwords are not accepted; password-manager generated passwords are supported.`}
      </p>
      {FIELDS.map((field) => (
        <div key={field.id}>
          <label htmlFor={field.id} className="mb-2 block text-sm font-medium text-graphite">
            {field.label}
          </label>
          <PasswordInput
            id={field.id}
            name={field.id}
            autoComplete={field.autoComplete}
            minLength={field.minLength}
            maxLength={PASSWORD_MAX_LENGTH}
            required
            visibilityLabel={field.label.toLowerCase()}
            className={formInputClass}
          />
        </div>
      ))}
      {error ? <ErrorNotice>{error}</ErrorNotice> : null}
      <button type="submit" className={settingsPrimaryButtonClass} disabled={mutation.isPending}>
        {mutation.isPending ? "Changing Password" : "Change Password"}
      </button>
    </form>
  );
}
