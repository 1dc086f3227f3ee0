// Shown instead of the public sign-up pages inside the mobile companion shell, where
// only existing work accounts sign in.
import { Link } from "react-router";
import { SUPPORT_MAILTO } from "@/lib/supportMailbox";

export function MobileCompanionNotice() {
  return (
    <main className="grid min-h-screen place-items-center bg-linen px-6 text-ink">
      <div className="w-full max-w-md rounded-xl bg-surface p-6 shadow-shell ring-1 ring-ink/5">
        <h1 className="text-xl font-semibold">VELMORA mobile companion</h1>
        <p className="mt-3 text-sm text-graphite">
          Sign in with an existing VELMORA work account. For access assistance, contact your workspace administrator or support.
        </p>
        <div className="mt-5 flex flex-wrap gap-3 text-sm font-semibold">
          <Link to="/login" className="inline-flex min-h-11 items-center rounded-lg bg-pine px-4 text-white">
            Back to sign in
          </Link>
          <a href={SUPPORT_MAILTO} className="inline-flex min-h-11 items-center rounded-lg border border-ink/20 px-4">
            Contact support
          </a>
        </div>
      </div>
    </main>
  );
}
