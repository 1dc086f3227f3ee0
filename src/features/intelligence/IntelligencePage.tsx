import { useMemo, useState } from "react";
import { PageFrame } from "@/components/PageFrame";
import { SelectionToolbar, copyText } from "@/components/copyForAi";
import { ErrorNotice } from "@/components/form";
import { ApiError } from "@/lib/api";
import { INTELLIGENCE_SECTION_KEYS, useIntelligence } from "@/records/intelligence";
import { SearchPanel } from "./components/SearchPanel";
import { SectionCard } from "./components/SectionCard";
import { readCollapsed, writeCollapsed } from "./lib/collapsedSections";
import { copyEntriesOf, copyTexts } from "./lib/copyEntries";

const toggled = (set: ReadonlySet<string>, key: string) => {
  const next = new Set(set);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
};

/** The service's facts about the business in seven collapsible sections, a search, and copying chosen facts. */
export function IntelligencePage() {
  const summary = useIntelligence();
  const [collapsed, setCollapsed] = useState(readCollapsed);
  const [selectionMode, setSelectionMode] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());

  const entries = useMemo(() => copyEntriesOf(summary.data), [summary.data]);
  const texts = useMemo(() => copyTexts(entries, selected), [entries, selected]);

  const toggleSection = (key: string) => {
    const next = toggled(collapsed, key);
    setCollapsed(next);
    writeCollapsed(next);
  };

  return (
    <PageFrame
      title="Velmora Intelligence"
      actions={
        <SelectionToolbar
          enabled={selectionMode}
          selectedCount={texts.selectedCount}
          totalCount={entries.length}
          onToggleEnabled={() => {
            setSelectionMode((on) => !on);
            setSelected(new Set());
          }}
          onSelectAll={() => setSelected(new Set(entries.map((entry) => entry.key)))}
          onClear={() => setSelected(new Set())}
          copyActions={[
            { label: "Copy Selected", disabled: texts.selectedCount === 0, onCopy: () => void copyText(texts.selected) },
            { label: "Copy Checklist", disabled: texts.copySetCount === 0, onCopy: () => void copyText(texts.checklist) },
            { label: "Copy for AI", disabled: texts.copySetCount === 0, onCopy: () => void copyText(texts.forAi) },
          ]}
        />
      }
    >
      <div className="space-y-4">
        <SearchPanel />
        {summary.data ? (
          INTELLIGENCE_SECTION_KEYS.map((key) => {
            const section = summary.data[key];
            if (!section) return null;
            return (
              <SectionCard
                key={key}
                sectionKey={key}
                section={section}
                collapsed={collapsed.has(key)}
                onToggle={() => toggleSection(key)}
                selectionMode={selectionMode}
                selected={selected}
                onToggleSelected={(entryKey) => setSelected((current) => toggled(current, entryKey))}
              />
            );
          })
        ) : summary.isError ? (
          <ErrorNotice>
            <p className="font-semibold">Intelligence could not load.</p>
            <p>
              {summary.error instanceof ApiError ? summary.error.message : "Velmora could not compute the dashboard right now."}
            </p>
          </ErrorNotice>
        ) : (
          <p role="status" className="text-sm text-graphite">
            Loading intelligence...
          </p>
        )}
      </div>
    </PageFrame>
  );
}
