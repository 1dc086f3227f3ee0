/** The full-screen waiting screen: a turning ring, and the label when given. */
export function FullPageLoader({ label }: { label?: string }) {
  return (
    <div
      role="status"
      aria-busy="true"
      className="flex min-h-dvh flex-col items-center justify-center bg-auth-panel text-auth-panel-foreground"
    >
      <span aria-hidden="true" className="block h-10 w-10 animate-spin rounded-full border-4 border-white/15 border-t-copper" />
      {label && <p className="mt-4 text-sm font-semibold text-white/70">{label}</p>}
    </div>
  );
}
