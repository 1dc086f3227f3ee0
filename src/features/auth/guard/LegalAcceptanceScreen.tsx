/**
 * Blocks the application until the user accepts the agreement versions shown.
 * There is no way to dismiss it without accepting.
 */
import { useEffect, useRef } from "react";
import { useFocusReturn } from "@/components/focus";
import { useResourceWrite } from "@/records/resourceWrite";
import type { CurrentUser } from "../../../lib/currentUser";
import { accountWrites } from "../api/accountWrites";
import { EULA_URL, PRIVACY_URL, TERMS_URL } from "../lib/legal";

const documentLinkClass =
  "rounded-lg border border-ink/10 whitespace-nowrap px-1 py-2 text-center text-xs font-semibold text-pine transition hover:border-pine hover:bg-pine/5";

export function LegalAcceptanceScreen({ user, onAccepted }: { user: CurrentUser; onAccepted?: () => void }) {
  const acceptance = useResourceWrite(accountWrites.acceptLegal, { onSuccess: () => onAccepted?.() });
  const recording = acceptance.isPending;
  const dialogRef = useRef<HTMLDivElement>(null);
  // The dialog takes focus so the keyboard reaches it, and gives it back when it closes.
  useFocusReturn(true, dialogRef);
  useEffect(() => {
    if (!dialogRef.current?.contains(document.activeElement)) dialogRef.current?.focus();
  }, []);

  const accept = () => {
    if (!recording) void acceptance.run(user);
  };

  return (
    <div
      className="fixed inset-0 z-[100] grid min-h-screen place-items-center overflow-y-auto bg-auth-panel/90 p-4 text-ink"
      role="presentation"
    >
      <div
        className="w-full max-w-lg rounded-2xl bg-white p-6 shadow-2xl sm:p-8"
        ref={dialogRef}
        tabIndex={-1}
        role="dialog"
        aria-modal="true"
        aria-labelledby="legal-acceptance-title"
      >
        <p className="text-xs font-semibold uppercase tracking-wider text-pine">Privacy update</p>
        <h2 id="legal-acceptance-title" className="mt-2 text-2xl font-semibold tracking-tight">
          Review and accept to continue
        </h2>
        <p className="mt-3 text-sm text-graphite">
          VELMORA now discloses limited first-party engagement measurement for selected account emails. Please review the current
          agreements before returning to the application.
        </p>
        <nav aria-label="Updated legal documents" className="mt-5 grid gap-2 sm:grid-cols-3">
          <a className={documentLinkClass} href={TERMS_URL} target="_blank" rel="noreferrer">
            {`Terms · ${user.terms_version ?? ""}`}
          </a>
          <a className={documentLinkClass} href={PRIVACY_URL} target="_blank" rel="noreferrer">
            {`Privacy · ${user.privacy_version ?? ""}`}
          </a>
          <a className={documentLinkClass} href={EULA_URL} target="_blank" rel="noreferrer">
            {`EULA · ${user.eula_version ?? ""}`}
          </a>
        </nav>
        {acceptance.error ? (
          <p role="alert" className="mt-5 rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
            Acceptance could not be recorded. Please try again.
          </p>
        ) : null}
        <button
          type="button"
          className="mt-6 flex h-12 w-full items-center justify-center rounded-lg border border-transparent bg-auth-panel px-4 text-sm font-semibold text-auth-panel-foreground transition hover:bg-auth-panel/90 disabled:cursor-not-allowed disabled:opacity-60 dark:border-ink/40"
          disabled={recording}
          onClick={accept}
        >
          {recording ? "Recording acceptance…" : "Accept & Continue"}
        </button>
        <p className="mt-3 text-center text-xs text-graphite/70">
          Your acceptance and exact agreement versions will be recorded.
        </p>
      </div>
    </div>
  );
}
