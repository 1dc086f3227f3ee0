// What a review carries besides the user's words: the host it was written in and
// the one random id that makes a resend after a failure count once.
import { isDesktopShellRuntime, isMobileShellRuntime } from "@/lib/runtime";

export type ReviewPlatform = "desktop" | "android" | "ios" | "web";

export function reviewPlatform(
  host: { desktop: boolean; mobile: boolean; userAgent: string } = {
    desktop: isDesktopShellRuntime(),
    mobile: isMobileShellRuntime(),
    userAgent: typeof navigator === "undefined" ? "" : navigator.userAgent,
  },
): ReviewPlatform {
  if (host.desktop) return "desktop";
  if (host.mobile) return /android/i.test(host.userAgent) ? "android" : "ios";
  return "web";
}

/** A random UUID (version 4) from the platform's cryptographic generator; never from Math.random. */
export function newSubmissionId(
  cryptoApi: Pick<Crypto, "getRandomValues"> & Partial<Pick<Crypto, "randomUUID">> = crypto,
): string {
  if (typeof cryptoApi.randomUUID === "function") return cryptoApi.randomUUID();
  const bytes = cryptoApi.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = [...bytes].map((byte) => byte.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
