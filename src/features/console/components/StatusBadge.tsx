import type { ReactNode } from "react";

export type StatusTone = "success" | "warning";

const TONE_CLASS: Record<StatusTone, string> = {
  success: "border-success/30 bg-success-muted text-success",
  warning: "border-warning-border bg-warning-muted text-warning",
};

/** A small rounded pill in green (success) or amber (warning). */
export function StatusBadge({ tone, children }: { tone: StatusTone; children: ReactNode }) {
  return (
    <span
      className={`inline-flex items-center rounded-full border px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap ${TONE_CLASS[tone]}`}
    >
      {children}
    </span>
  );
}
