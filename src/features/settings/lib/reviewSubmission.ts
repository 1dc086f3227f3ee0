// What a review carries besides the user's words: the host it was written in and
// the one random id that makes a resend after a failure count once.
import { randomUuid } from "@/lib/randomUuid";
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
export const newSubmissionId = randomUuid;
