/** Asks the service for a password-reset, account-recovery or verification e-mail. */
import { useState, type FormEvent } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import { ErrorNotice, Field, Notice, authButtonClass, authInputClass } from "../components/AuthLayout";
import { accountWrites } from "../api/accountWrites";
import type { AccountLinkMode } from "../api/authApi";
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
  // The service's answer to the last request; a new request takes it away.
  const [answer, setAnswer] = useState<string | null>(null);
  const mutation = useResourceWrite(accountWrites.requestLink, { onSuccess: ({ message }) => setAnswer(message) });

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    setAnswer(null);
    void mutation.run({ mode, email: String(new FormData(event.currentTarget).get("email") ?? "") });
  }

  return (
    <AccountAccessLayout title={page.title} description={page.description}>
      {answer !== null && <Notice>{answer}</Notice>}
      <form className="space-y-4" onSubmit={submit}>
        <Field label="Email">
          <input name="email" type="email" autoComplete="email" required className={authInputClass} />
        </Field>
        {mutation.error && <ErrorNotice>{mutation.error}</ErrorNotice>}
        <BusyButton busy={mutation.isPending} busyLabel="Sending…" className={authButtonClass} disabled={mutation.isPending}>
          {page.button}
        </BusyButton>
      </form>
    </AccountAccessLayout>
  );
}
