import { useState, type MouseEvent } from "react";
import { invoke } from "@/lib/desktop/bridge";
import { isDesktopShellRuntime } from "@/lib/runtime";
import { SUPPORT_MAILBOX, SUPPORT_MAILTO } from "@/lib/supportMailbox";
import { formButtonClass } from "@/components/form";
import { copySupportAddress } from "./copySupportAddress";

type SupportState = "idle" | "opening" | "copying" | "copied" | "open-error" | "copy-error";

/** Writing to support: the shell's e-mail application in the desktop client, an e-mail link elsewhere, and a copy button. */
export function SupportSettings() {
  const [state, setState] = useState<SupportState>("idle");
  const busy = state === "opening" || state === "copying";

  const openEmail = (event: MouseEvent<HTMLAnchorElement>) => {
    if (!isDesktopShellRuntime()) return;
    // The shell opens the mail application; the window itself never follows the link.
    event.preventDefault();
    if (busy) return;
    setState("opening");
    invoke("open_support_email").then(
      () => setState("idle"),
      () => setState("open-error"),
    );
  };

  const copy = () => {
    if (busy) return;
    setState("copying");
    copySupportAddress().then(
      () => setState("copied"),
      () => setState("copy-error"),
    );
  };

  return (
    <div className="space-y-3 text-sm">
      <p className="text-ink">Need help with VELMORA? Contact our support team.</p>
      <div className="flex flex-wrap gap-2">
        <a
          href={SUPPORT_MAILTO}
          aria-disabled={busy}
          onClick={openEmail}
          className={`${formButtonClass} inline-flex items-center`}
        >
          {state === "opening" ? "Opening email…" : "Email Support"}
        </a>
        <button type="button" aria-disabled={busy} onClick={copy} className={formButtonClass}>
          {state === "copying" ? "Copying…" : "Copy email address"}
        </button>
      </div>
      {state === "copied" ? <p role="status">Email address copied.</p> : null}
      {state === "open-error" ? (
        <p role="alert" className="text-red-700">
          Your email app couldn’t be opened. Copy the email address to use it in webmail.
        </p>
      ) : null}
      {state === "copy-error" ? (
        <p role="alert" className="text-red-700">
          Copying isn’t available. You can select this address:{" "}
          <span className="select-all font-semibold">{SUPPORT_MAILBOX}</span>
        </p>
      ) : null}
      <p className="text-graphite">
        Include what you were doing and any support reference shown with the error. Do not send passwords, access tokens, or
        client secrets.
      </p>
    </div>
  );
}
