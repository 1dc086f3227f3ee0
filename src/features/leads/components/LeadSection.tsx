import { useId, type ReactNode } from "react";
import { ChevronDown, ChevronUp } from "lucide-react";

interface LeadSectionProps {
  title: string;
  count: number;
  expanded: boolean;
  onToggle: () => void;
  children: ReactNode;
}

/** A collapsible list of leads named by its title, with a count badge. */
export function LeadSection({ title, count, expanded, onToggle, children }: LeadSectionProps) {
  const headingId = useId();
  const Chevron = expanded ? ChevronUp : ChevronDown;
  return (
    <section aria-label={title} className="mt-6">
      <h2 id={headingId} className="text-lg font-semibold">
        <button
          type="button"
          aria-expanded={expanded}
          onClick={onToggle}
          className="flex min-h-11 w-full items-center gap-3 rounded-lg px-2 text-left hover:bg-ink/5"
        >
          <span>{title}</span>
          <span className="rounded-full bg-ink/10 px-2.5 py-0.5 text-sm tabular-nums" aria-label={`${count} leads`}>
            {count}
          </span>
          <Chevron aria-hidden="true" className="ml-auto h-5 w-5" />
        </button>
      </h2>
      {expanded && <div className="mt-3 space-y-3">{children}</div>}
    </section>
  );
}
