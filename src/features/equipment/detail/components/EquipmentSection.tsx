import type { ReactNode } from "react";
import { ChevronDown } from "lucide-react";

interface EquipmentSectionProps {
  sectionKey: string;
  title: string;
  count?: number;
  open: boolean;
  onToggle: () => void;
  children?: ReactNode;
}

/** A collapsible section; its body stays rendered while closed, so typed values survive closing it. */
export function EquipmentSection({ sectionKey, title, count, open, onToggle, children }: EquipmentSectionProps) {
  const bodyId = `equipment-section-${sectionKey}-body`;
  return (
    <section id={`equipment-section-${sectionKey}`} className="scroll-mt-20 rounded-xl border border-ink/10 bg-surface">
      <button
        type="button"
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={onToggle}
        className="flex min-h-12 w-full items-center justify-between gap-3 px-4 py-3 text-left text-sm font-semibold tracking-wide text-ink uppercase"
      >
        <span>
          {title}
          {count !== undefined ? <span className="ml-2 font-normal text-graphite">{count}</span> : null}
        </span>
        <ChevronDown aria-hidden="true" className={`size-4 shrink-0 transition-transform ${open ? "rotate-180" : ""}`} />
      </button>
      <div id={bodyId} hidden={!open} aria-hidden={!open} className="border-t border-ink/10 p-4">
        {children}
      </div>
    </section>
  );
}
