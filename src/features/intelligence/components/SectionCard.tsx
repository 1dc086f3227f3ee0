import {
  BriefcaseBusiness,
  ChartColumn,
  ChevronDown,
  Clock,
  Gauge,
  ShieldAlert,
  Truck,
  Users,
  type LucideIcon,
} from "lucide-react";
import type { IntelligenceSection, IntelligenceSectionKey } from "@/records/intelligence";
import { itemKey } from "../lib/copyEntries";
import { ItemCard, MetricCard } from "./FactCards";

const SECTION_ICONS: Record<IntelligenceSectionKey, LucideIcon> = {
  business_health: Gauge,
  project_intelligence: BriefcaseBusiness,
  equipment_intelligence: Truck,
  subcontractor_intelligence: Users,
  estimate_intelligence: ChartColumn,
  upcoming_risks: ShieldAlert,
  timeline_highlights: Clock,
};

export interface SectionCardProps {
  section: IntelligenceSection;
  sectionKey: IntelligenceSectionKey;
  collapsed: boolean;
  onToggle: () => void;
  selectionMode: boolean;
  selected: ReadonlySet<string>;
  onToggleSelected: (key: string) => void;
}

export function SectionCard({
  section,
  sectionKey,
  collapsed,
  onToggle,
  selectionMode,
  selected,
  onToggleSelected,
}: SectionCardProps) {
  const Icon = SECTION_ICONS[sectionKey];
  const metrics = section.metrics ?? [];
  const items = section.items ?? [];
  const bodyId = `intelligence-${sectionKey}`;
  return (
    <section aria-label={section.title} className="rounded-xl border border-ink/10 bg-surface">
      <button
        type="button"
        aria-expanded={!collapsed}
        aria-controls={bodyId}
        onClick={onToggle}
        className="flex w-full items-start gap-3 p-4 text-left"
      >
        <Icon aria-hidden="true" className="mt-0.5 h-5 w-5 shrink-0 text-pine" />
        <span className="min-w-0 flex-1">
          <span className="block text-base font-semibold text-ink">{section.title}</span>
          <span data-preserve-case="" className="block text-sm whitespace-pre-line text-graphite">
            {section.summary}
          </span>
        </span>
        <ChevronDown
          aria-hidden="true"
          className={`h-5 w-5 shrink-0 text-graphite transition-transform ${collapsed ? "-rotate-90" : ""}`}
        />
      </button>
      {!collapsed && (
        <div
          id={bodyId}
          // A body off screen skips its style and layout until scrolled to: seven long sections draw at once.
          className="space-y-3 border-t border-ink/10 p-4 [contain-intrinsic-size:auto_32rem] [content-visibility:auto]"
        >
          {metrics.length > 0 && (
            <div className="grid gap-3 sm:grid-cols-2 2xl:grid-cols-4">
              {metrics.map((metric) => (
                <MetricCard key={metric.label} metric={metric} />
              ))}
            </div>
          )}
          {items.length > 0 && (
            <div className={`grid gap-3 ${items.length > 4 ? "lg:grid-cols-2" : ""}`}>
              {items.map((item) => {
                const key = itemKey(sectionKey, item.id);
                return (
                  <ItemCard
                    key={key}
                    item={item}
                    selectable={selectionMode}
                    selected={selected.has(key)}
                    onToggleSelected={() => onToggleSelected(key)}
                  />
                );
              })}
            </div>
          )}
          {metrics.length === 0 && items.length === 0 && (
            <div role="status" className="rounded-lg border border-ink/10 bg-linen px-4 py-3 text-sm text-graphite">
              <p className="font-semibold">{section.empty_message || "No facts available yet."}</p>
              <p>This section will populate as matching records exist.</p>
            </div>
          )}
        </div>
      )}
    </section>
  );
}
