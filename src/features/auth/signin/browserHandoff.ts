/**
 * The browser half of the browser-to-desktop hand-off: a signed-in browser
 * creates an intent, opens the installed application with it, authorises it once
 * the application has registered, and waits until the application has exchanged
 * it for its own session.
 */
import type { HandoffIntent, HandoffStatusAnswer } from "../api/authApi";

export const AUTHENTICATE_LINK = "velmora-app://authenticate";
export const HANDOFF_INTENT_KEY = "velmora-native-handoff-intent";
export const HANDOFF_DETECT_MS = 8_000;
export const HANDOFF_TIMEOUT_MS = 30_000;
export const HANDOFF_POLL_MS = 250;

const PENDING_STATUSES = new Set(["created", "native_registered", "authorized"]);

export class HandoffAppUnavailableError extends Error {
  constructor() {
    super("VELMORA is not installed or could not be opened.");
    this.name = "HandoffAppUnavailableError";
  }
}

export class HandoffIncompleteError extends Error {
  constructor() {
    super("VELMORA opened, but the authenticated session could not be completed.");
    this.name = "HandoffIncompleteError";
  }
}

export interface BrowserHandoffApi {
  createIntent(): Promise<HandoffIntent>;
  readStatus(intentId: string): Promise<HandoffStatusAnswer>;
  authorize(intentId: string): Promise<HandoffStatusAnswer>;
}

/** Hands the intent to the installed application through a hidden frame. */
export function openAuthenticateLink(intentId: string): HTMLIFrameElement {
  const frame = document.createElement("iframe");
  frame.hidden = true;
  frame.setAttribute("aria-hidden", "true");
  frame.src = `${AUTHENTICATE_LINK}?intent=${encodeURIComponent(intentId)}`;
  document.body.appendChild(frame);
  return frame;
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function forgetIntent(): void {
  sessionStorage.removeItem(HANDOFF_INTENT_KEY);
}

/** Continues the hand-off this tab started earlier when it is still usable, else creates one. */
async function resumeOrCreateIntent(api: BrowserHandoffApi): Promise<HandoffIntent> {
  const stored = sessionStorage.getItem(HANDOFF_INTENT_KEY);
  if (stored) {
    try {
      const { status } = await api.readStatus(stored);
      if (PENDING_STATUSES.has(status) || status === "exchanged") return { intent_id: stored, status, expires_in: 0 };
    } catch {
      // Forgotten below; a new intent takes its place.
    }
    forgetIntent();
  }
  const created = await api.createIntent();
  sessionStorage.setItem(HANDOFF_INTENT_KEY, created.intent_id);
  return created;
}

/**
 * Resolves once the desktop application has taken the session over. Rejects with
 * HandoffAppUnavailableError, HandoffIncompleteError or a failed call's error;
 * in the last two cases the intent is kept so that the next run resumes it.
 */
export async function runBrowserHandoff(api: BrowserHandoffApi): Promise<void> {
  const intent = await resumeOrCreateIntent(api);
  const intentId = intent.intent_id;
  let status = intent.status;
  let progressed = status !== "created";
  let authorised = status === "authorized";
  const started = Date.now();
  let frame: HTMLIFrameElement | null = null;

  try {
    if (status === "exchanged") {
      forgetIntent();
      return;
    }
    if (status === "created") frame = openAuthenticateLink(intentId);

    while (Date.now() - started < HANDOFF_TIMEOUT_MS) {
      if (status === "native_registered" && !authorised) {
        status = (await api.authorize(intentId)).status;
        authorised = status === "authorized" || status === "exchanged";
      }
      if (status === "exchanged") {
        forgetIntent();
        return;
      }
      if (!PENDING_STATUSES.has(status)) {
        forgetIntent();
        throw new HandoffIncompleteError();
      }
      await wait(HANDOFF_POLL_MS);
      status = (await api.readStatus(intentId)).status;
      if (status !== "created") progressed = true;
      if (!progressed && Date.now() - started >= HANDOFF_DETECT_MS) throw new HandoffAppUnavailableError();
    }
    // A status read at the very end of the time limit may still bring the exchange.
    if (status === "exchanged") {
      forgetIntent();
      return;
    }
    throw new HandoffIncompleteError();
  } finally {
    frame?.remove();
  }
}
