// Placeholder until the account access pages land.
export type AccountRequestMode = "forgot-password" | "recover-account" | "verification-email";

export function CreateAccountPage() {
  return <main className="grid min-h-screen place-items-center bg-linen text-ink">Create Account</main>;
}

export function RequestAccountPage({ mode }: { mode: AccountRequestMode }) {
  return <main className="grid min-h-screen place-items-center bg-linen text-ink" data-mode={mode}>Account Access</main>;
}

export function ResetPasswordPage() {
  return <main className="grid min-h-screen place-items-center bg-linen text-ink">Reset Password</main>;
}

export function VerifyEmailPage() {
  return <main className="grid min-h-screen place-items-center bg-linen text-ink">Verify Email</main>;
}
