/** What the sign-in card shows while a browser-to-desktop hand-off runs or after it ended. */
import { ShieldCheck } from "lucide-react";
import { authButtonClass } from "../components/AuthLayout";
import { DOWNLOADS_URL } from "../lib/legal";

export type HandoffState = "idle" | "opening" | "opened" | "unavailable" | "failed";

const COPY: Record<Exclude<HandoffState, "idle">, { heading: string; text: string }> = {
  opening: {
    heading: "Opening VELMORA…",
    text: "The installed VELMORA app is starting and securely receiving your session.",
  },
  opened: {
    heading: "Opening VELMORA…",
    text: "Your authenticated session was sent securely to the VELMORA app. You can close this browser tab.",
  },
  unavailable: {
    heading: "Install VELMORA for macOS",
    text: "VELMORA could not be opened on this Mac. Download and install the app, then sign in again.",
  },
  failed: {
    heading: "Finish signing in to VELMORA",
    text: "VELMORA opened, but the secure session handoff did not finish. Keep the app open and try the handoff again.",
  },
};

export function HandoffPanel({ state, onRetry }: { state: Exclude<HandoffState, "idle">; onRetry: () => void }) {
  const { heading, text } = COPY[state];
  return (
    <div className="text-center">
      <div className="mx-auto mb-5 grid h-11 w-11 place-items-center rounded-lg bg-auth-panel text-white">
        <ShieldCheck size={20} aria-hidden="true" />
      </div>
      <h1 className="text-2xl font-semibold tracking-tight">{heading}</h1>
      <p className="mt-3 text-sm text-graphite/75">{text}</p>
      {state === "unavailable" ? (
        <>
          <button type="button" className={`${authButtonClass} mt-7`} onClick={onRetry}>
            Try opening VELMORA again
          </button>
          <a className="mt-4 block text-sm font-semibold text-pine hover:underline" href={DOWNLOADS_URL}>
            Download VELMORA for macOS
          </a>
        </>
      ) : null}
      {state === "failed" ? (
        <button type="button" className={`${authButtonClass} mt-7`} onClick={onRetry}>
          Retry opening VELMORA
        </button>
      ) : null}
    </div>
  );
}
