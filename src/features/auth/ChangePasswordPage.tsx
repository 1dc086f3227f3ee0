// Placeholder until the password change page lands.
export function ChangePasswordPage() {
  return <main className="grid min-h-screen place-items-center bg-linen text-ink">Change Password</main>;
}
