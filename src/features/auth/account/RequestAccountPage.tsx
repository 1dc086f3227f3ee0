/** Asks the service for a password-reset, account-recovery or verification e-mail. */
import type { FormEvent } from "react";
import { useMutation } from "@tanstack/react-query";
import { ErrorNotice, Field, Notice, authButtonClass, authInputClass } from "../components/AuthLayout";
import { requestAccountLink, type AccountLinkMode } from "../api/authApi";
import { AccountAccessLayout } from "./AccountAccessLayout";
import { BusyButton } from "@/components/form";

export type AccountRequestMode = AccountLinkMode;

const PAGES: Record<AccountRequestMode, { title: string; description: string; button: string }> = {
  "forgot-password": {
    title: "Reset your password",
    description: "We’ll send a secure password reset link if the email matches an eligible account.",
    button: "Send Secure Link",
  },
  "recover-account": {
    title: "Recover your account",
    description: "We’ll send a secure recovery link if the email matches an eligible account.",
    button: "Send Secure Link",
  },
  "verification-email": {
    title: "Resend verification email",
    description: "Enter the email you registered with. If it is still unverified, we’ll send a fresh verification link.",
    button: "Send Verification Email",
  },
};

export function RequestAccountPage({ mode }: { mode: AccountRequestMode }) {
  const page = PAGES[mode];
  const mutation = useMutation({ mutationFn: (email: string) => requestAccountLink(mode, email) });

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    mutation.mutate(String(new FormData(event.currentTarget).get("email") ?? ""));
  }

  return (
    <AccountAccessLayout title={page.title} description={page.description}>
      {mutation.isSuccess && <Notice>{mutation.data.message}</Notice>}
      <form className="space-y-4" onSubmit={submit}>
        <Field label="Email">
          <input name="email" type="email" autoComplete="email" required className={authInputClass} />
        </Field>
        {mutation.isError && <ErrorNotice>{mutation.error.message}</ErrorNotice>}
        <BusyButton busy={mutation.isPending} busyLabel="Sending…" className={authButtonClass} disabled={mutation.isPending}>
          {page.button}
        </BusyButton>
      </form>
    </AccountAccessLayout>
  );
}
