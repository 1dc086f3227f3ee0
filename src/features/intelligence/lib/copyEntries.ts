import { formatChecklist } from "@/components/copyForAi";
import { INTELLIGENCE_SECTION_KEYS, type IntelligenceSummary } from "@/records/intelligence";

/** One copyable fact: a metric or an item of a section. */
export interface CopyEntry {
  key: string;
  copyTitle: string;
}

export const metricKey = (sectionKey: string, label: string) => `${sectionKey}:metric:${label}`;
export const itemKey = (sectionKey: string, id: string | number) => `${sectionKey}:${id}`;

const present = (text: string | null | undefined): text is string => typeof text === "string" && text !== "";

/** Every metric and item of the summary, sections in order, collapsed ones included. */
export function copyEntriesOf(summary: IntelligenceSummary | undefined): CopyEntry[] {
  if (!summary) return [];
  const entries: CopyEntry[] = [];
  for (const key of INTELLIGENCE_SECTION_KEYS) {
    const section = summary[key];
    if (!section) continue;
    for (const metric of section.metrics ?? []) {
      entries.push({ key: metricKey(key, metric.label), copyTitle: `${section.title}: ${metric.label} - ${metric.value}` });
    }
    for (const item of section.items ?? []) {
      const parts = [`${section.title}: ${item.title}`];
      if (present(item.subtitle)) parts.push(item.subtitle);
      if (present(item.value)) parts.push(item.value);
      entries.push({ key: itemKey(key, item.id), copyTitle: parts.join(" - ") });
    }
  }
  return entries;
}

export const AI_HEADING = "Velmora Intelligence";

/** The texts the three copy actions put on the clipboard. */
export function copyTexts(entries: readonly CopyEntry[], selected: ReadonlySet<string>) {
  const chosen = entries.filter((entry) => selected.has(entry.key));
  const copySet = chosen.length > 0 ? chosen : entries;
  const checklist = copySet.map((entry) => ({ title: entry.copyTitle, checked: false }));
  return {
    selected: chosen.map((entry) => entry.copyTitle).join("\n"),
    checklist: formatChecklist("", checklist),
    forAi: formatChecklist(AI_HEADING, checklist),
    selectedCount: chosen.length,
    copySetCount: copySet.length,
  };
}
