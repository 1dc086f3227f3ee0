/**
 * The frame of the sign-in page, shared by every account page, and the names
 * under which those pages take the form kit.
 */
import type { ReactNode } from "react";
import { Check } from "lucide-react";
import { PUBLIC_SITE_URL } from "../lib/legal";

// The form pieces live in the shared form kit; the account pages know them by these names.
export { Field, Notice, ErrorNotice } from "@/components/form";
export { largeInputClass as authInputClass, largeButtonClass as authButtonClass } from "@/components/form";

const HIGHLIGHTS = [
  "Projects, schedules and crew time",
  "Forms, reports and team chat",
  "Estimates, invoices and payment records",
];

export interface AuthLayoutProps {
  children: ReactNode;
  eyebrow?: string;
  /** The sign-up page's preview: switches to the public site's layout. */
  desktopContent?: ReactNode;
}

export function AuthLayout({ children, eyebrow = "Secure customer access", desktopContent }: AuthLayoutProps) {
  if (desktopContent !== undefined) return <PublicAuthLayout desktopContent={desktopContent}>{children}</PublicAuthLayout>;
  return (
    <div className="min-h-screen bg-linen text-ink">
      <div className="grid min-h-screen lg:grid-cols-[minmax(0,1.08fr)_minmax(0,0.92fr)]">
        <aside className="relative hidden min-w-0 overflow-hidden bg-auth-panel px-14 py-12 text-auth-panel-foreground lg:flex lg:flex-col lg:justify-between">
          <div
            aria-hidden="true"
            className="pointer-events-none absolute inset-0 bg-[radial-gradient(circle_at_15%_15%,rgba(147,197,253,0.18),transparent_45%),radial-gradient(circle_at_82%_76%,rgba(189,112,69,0.28),transparent_50%)]"
          />
          <div className="relative flex items-center gap-4">
            <img src="/icon-192.png" alt="VELMORA logo" width={56} height={56} className="h-14 w-14 rounded-xl shadow-lg" />
            <div>
              <p className="text-lg font-semibold tracking-[0.3em]">VELMORA</p>
              <p className="text-sm text-auth-panel-foreground/70">Business operations, connected.</p>
            </div>
          </div>
          {/* The page's one top-level heading is its form's; this panel only frames it. */}
          <div className="relative">
            <p className="text-xs font-semibold uppercase tracking-[0.2em] text-auth-panel-accent">{eyebrow}</p>
            <p className="mt-4 text-5xl font-semibold leading-tight tracking-tight">
              Run Your Business.
              <br />
              Focus on Your Velmora.
            </p>
            <ul className="mt-8 space-y-3">
              {HIGHLIGHTS.map((line) => (
                <li key={line} className="flex items-center gap-3 text-base">
                  <Check size={18} aria-hidden="true" className="text-auth-panel-accent" />
                  {line}
                </li>
              ))}
            </ul>
          </div>
          <p className="relative max-w-md text-sm text-auth-panel-foreground/70">
            Keep bookkeeping, taxes and payroll processing in your accounting and payroll tools.
          </p>
        </aside>
        <main className="flex min-w-0 items-center justify-center px-5 py-10 sm:px-10">
          <div className="w-full max-w-md">
            <div className="mb-8 flex items-center gap-3 lg:hidden">
              <img src="/icon-192.png" alt="VELMORA logo" width={48} height={48} className="h-12 w-12 rounded-xl shadow" />
              <div>
                <p className="font-semibold tracking-[0.3em]">VELMORA</p>
                <p className="text-xs text-graphite/70">Run Your Business. Focus on Your Velmora.</p>
              </div>
            </div>
            {children}
          </div>
        </main>
      </div>
    </div>
  );
}

function PublicAuthLayout({ children, desktopContent }: { children: ReactNode; desktopContent: ReactNode }) {
  return (
    <div className="signup-public-page">
      <header className="signup-public-header">
        <div className="signup-public-header-inner">
          <a className="signup-public-brand" href={`${PUBLIC_SITE_URL}/`} aria-label="VELMORA home">
            <img src={`${PUBLIC_SITE_URL}/assets/logo/velmora-icon.png`} alt="" width={58} height={58} />
            <span>
              <strong>VELMORA</strong>
              <small>Run Your Business. Focus on Your Velmora.</small>
            </span>
          </a>
        </div>
      </header>
      <main className="signup-public-shell">
        <div className="signup-public-hero">
          <section className="signup-public-preview">{desktopContent}</section>
          <section className="signup-public-form-section">
            <div className="signup-public-form">{children}</div>
          </section>
        </div>
      </main>
    </div>
  );
}
