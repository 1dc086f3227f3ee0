/** The new user's temporary password, shown once; one click selects all of it for copying. */
export function TemporaryPasswordPanel({ fullName, password }: { fullName: string; password: string }) {
  return (
    <section
      aria-label="Temporary password"
      className="space-y-2 rounded-lg border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-900"
    >
      <p className="font-semibold">{fullName} can now sign in.</p>
      <p>
        At first sign-in, choose 8–1,024 characters. Known compromised passwords are rejected; use a different unique password or
        a password manager.
      </p>
      <p>Temporary password — copy it now; it is shown only here.</p>
      <code
        data-testid="temporary-password"
        className="block rounded bg-white px-3 py-2 font-mono text-base break-all text-ink select-all"
      >
        {password}
      </code>
    </section>
  );
}
