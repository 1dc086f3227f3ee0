/**
 * Choosing a new password from a reset link. The service checks everything
 * (equality, length, letters, known passwords) and its refusal is shown as is.
 */
import { useState, type FormEvent } from "react";
import { useLocation, useSearchParams } from "react-router";
import { useResourceWrite } from "@/records/resourceWrite";
import { ErrorNotice, Field, Notice, authButtonClass, authInputClass } from "../components/AuthLayout";
import { accountWrites } from "../api/accountWrites";
import { PASSWORD_MIN_LENGTH, PASSWORD_REQUIREMENTS } from "@/lib/passwordRules";
import { PasswordInput } from "@/components/PasswordInput";
import { AccountAccessLayout } from "./AccountAccessLayout";
import { BusyButton } from "@/components/form";

export const ACCOUNT_LINK_FRAGMENT = "#account-link";

export function ResetPasswordPage() {
  const [searchParams] = useSearchParams();
  const location = useLocation();
  const token = searchParams.get("token") ?? "";
  const fromAccountLink = location.hash === ACCOUNT_LINK_FRAGMENT;
  // The service's answer replaces the form.
  const [answer, setAnswer] = useState<string | null>(null);
  const mutation = useResourceWrite(accountWrites.resetPassword, { onSuccess: ({ message }) => setAnswer(message) });

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    const data = new FormData(event.currentTarget);
    void mutation.run({ token, password: String(data.get("password") ?? ""), confirmation: String(data.get("confirm") ?? "") });
  }

  return (
    <AccountAccessLayout
      title="Choose a new password"
      description="This secure link expires automatically and can be used only once."
    >
      {answer !== null ? (
        <Notice>{answer}</Notice>
      ) : (
        <form className="space-y-4" onSubmit={submit}>
          <Field label="New Password">
            <PasswordInput
              name="password"
              minLength={PASSWORD_MIN_LENGTH}
              autoComplete="new-password"
              required
              visibilityLabel="new password"
              aria-describedby="reset-password-requirements"
              className={authInputClass}
            />
          </Field>
          <p id="reset-password-requirements" className="-mt-3 text-xs leading-5 text-graphite/70">
            {PASSWORD_REQUIREMENTS}
          </p>
          <Field label="Confirm Password">
            <PasswordInput
              name="confirm"
              minLength={PASSWORD_MIN_LENGTH}
              autoComplete="new-password"
              required
              visibilityLabel="password confirmation"
              className={authInputClass}
            />
          </Field>
          {mutation.error && <ErrorNotice>{mutation.error}</ErrorNotice>}
          <BusyButton
            busy={mutation.isPending}
            busyLabel="Updating…"
            className={authButtonClass}
            disabled={(token === "" && !fromAccountLink) || mutation.isPending}
          >
            Update Password
          </BusyButton>
        </form>
      )}
    </AccountAccessLayout>
  );
}
