/** The frame of every account page: title, description, content, the way back to sign-in and support. */
import type { MouseEvent, ReactNode } from "react";
import { ArrowLeft } from "lucide-react";
import { Link } from "react-router";
import { isDesktopShellRuntime } from "../../../lib/runtime";
import { AuthLayout } from "../components/AuthLayout";
import { returnToNativeLogin } from "./accountWindow";
import { SUPPORT_URL } from "../lib/legal";

export interface AccountAccessLayoutProps {
  title: string;
  description: ReactNode;
  children: ReactNode;
  desktopContent?: ReactNode;
}

function backToSignIn(event: MouseEvent<HTMLAnchorElement>) {
  if (!isDesktopShellRuntime()) return;
  // In the shell the main window's sign-in takes over; outside the account window nothing happens.
  event.preventDefault();
  void returnToNativeLogin().catch((error: unknown) => console.warn("VELMORA could not return to sign-in.", error));
}

export function AccountAccessLayout({ title, description, children, desktopContent }: AccountAccessLayoutProps) {
  const cardClass = `rounded-xl bg-white p-7 shadow-shell ring-1 ring-ink/5 sm:p-9${desktopContent ? " signup-public-card" : ""}`;
  return (
    <AuthLayout eyebrow="VELMORA account" desktopContent={desktopContent}>
      <div className={cardClass}>
        <h1 className="text-3xl font-semibold tracking-tight">{title}</h1>
        <div className="mb-7 mt-2 text-sm leading-6 text-graphite">{description}</div>
        {children}
        <Link
          to="/login"
          onClick={backToSignIn}
          className="mt-6 flex items-center justify-center gap-2 text-sm font-semibold text-pine"
        >
          <ArrowLeft className="h-4 w-4" aria-hidden="true" />
          Back to Sign In
        </Link>
        <p className="mt-3 text-center text-xs text-graphite">
          <a href={SUPPORT_URL} target="_blank" rel="noreferrer" className="font-semibold hover:text-pine">
            Need support?
          </a>
        </p>
      </div>
    </AuthLayout>
  );
}
