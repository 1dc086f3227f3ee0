import type { ReactNode } from "react";
import { ChevronDown } from "lucide-react";

export interface SummaryHeaderProps {
  title: string;
  line: string;
  expanded: boolean;
  onToggle?: () => void;
  collapsible?: boolean;
  children?: ReactNode;
}

/** The heading of a progress summary: a toggle button when collapsible, plain text otherwise. */
export function SummaryHeader({ title, line, expanded, onToggle, collapsible = true, children }: SummaryHeaderProps) {
  const text = (
    <span className="flex min-w-0 flex-col text-left">
      <span className="text-sm font-semibold text-ink">{title}</span>
      <span className="text-sm text-graphite">{line}</span>
    </span>
  );
  return (
    <section className="rounded-xl border border-ink/10 bg-linen/40 p-4">
      {collapsible ? (
        <button
          type="button"
          aria-expanded={expanded}
          onClick={onToggle}
          className="flex w-full items-center justify-between gap-3"
        >
          {text}
          <ChevronDown aria-hidden="true" className={`h-5 w-5 shrink-0 transition ${expanded ? "" : "-rotate-90"}`} />
        </button>
      ) : (
        text
      )}
      {expanded && <div className="mt-3 grid grid-cols-2 gap-2 sm:grid-cols-3 lg:grid-cols-5">{children}</div>}
    </section>
  );
}
