// A call to action of the landing page: a plain link to sign-up that carries
// the visitor's attribution, and reports its click without holding it up.
import { useState } from "react";
import { ArrowRight } from "lucide-react";
import { sendAnalyticsEvent } from "@/lib/analytics";
import { buildCreateAccountHref } from "./createAccountHref";

export type CtaPlacement = "navigation" | "hero" | "operations" | "owner_story" | "final";

export const CTA_CLICK_EVENT = "start_cta_clicked";
export const CTA_NAME = "create_account";

export function LandingCta({
  placement,
  compact = false,
  className = "",
}: {
  placement: CtaPlacement;
  compact?: boolean;
  className?: string;
}) {
  const [href] = useState(buildCreateAccountHref);
  const classes = ["start-cta", compact ? "start-cta-compact" : "", className].filter(Boolean).join(" ");
  return (
    <a
      href={href}
      className={classes}
      data-start-cta-placement={placement}
      onClick={() => {
        // Sent as a beacon: the browser is about to leave the page.
        void sendAnalyticsEvent(CTA_CLICK_EVENT, { cta: CTA_NAME, placement }, undefined, {
          beacon: true,
          keepalive: true,
        }).catch(() => undefined);
      }}
    >
      <span>Create Your Account</span>
      <ArrowRight className="start-cta-arrow" size={18} aria-hidden="true" />
    </a>
  );
}
