// Whether the dashboard first offers a new customer the sample or their own
// business, and the per-customer memory of that choice.

export const FIRST_RUN_DISMISSED_PREFIX = "velmora-first-run-round2-dismissed:";
const UNKNOWN_CUSTOMER = "current";

/**
 * The customer id to name the dismissal key with, read from the token's payload
 * without checking it: it only keeps one customer's choice apart from another's
 * on this device and decides nothing about access.
 */
export function firstRunCustomerId(token: string | null | undefined): string {
  if (!token) return UNKNOWN_CUSTOMER;
  try {
    const segment = token.split(".")[1];
    if (!segment) return UNKNOWN_CUSTOMER;
    const base64 = segment.replaceAll("-", "+").replaceAll("_", "/");
    const padded = base64.padEnd(Math.ceil(base64.length / 4) * 4, "=");
    const bytes = Uint8Array.from(atob(padded), (char) => char.charCodeAt(0));
    const payload: unknown = JSON.parse(new TextDecoder().decode(bytes));
    const customerId = payload && typeof payload === "object" ? (payload as { customer_id?: unknown }).customer_id : undefined;
    if (customerId === undefined || customerId === null) return UNKNOWN_CUSTOMER;
    const text = typeof customerId === "string" ? customerId : typeof customerId === "number" ? String(customerId) : "";
    return text === "" ? UNKNOWN_CUSTOMER : text;
  } catch {
    return UNKNOWN_CUSTOMER;
  }
}

export function firstRunDismissedKey(customerId: string): string {
  return `${FIRST_RUN_DISMISSED_PREFIX}${customerId}`;
}

export function readFirstRunDismissed(key: string): boolean {
  try {
    return localStorage.getItem(key) === "true";
  } catch {
    return false;
  }
}

export function writeFirstRunDismissed(key: string): void {
  try {
    localStorage.setItem(key, "true");
  } catch {
    // The choice is then offered again next time; nothing else depends on it.
  }
}

export interface FirstRunConditions {
  dismissed: boolean;
  companionWelcome: boolean;
  /** The project list, undefined until it has loaded. */
  projects: readonly unknown[] | undefined;
}

export function shouldOfferFirstRunChoice({ dismissed, companionWelcome, projects }: FirstRunConditions): boolean {
  return !dismissed && !companionWelcome && projects !== undefined && projects.length === 0;
}
