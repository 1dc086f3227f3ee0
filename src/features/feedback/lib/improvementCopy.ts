/** The texts the selection toolbar copies: titles, a checklist and blocks for an AI assistant. */
import { formatChecklist } from "@/components/copyForAi";
import type { Improvement } from "../api/feedbackApi";
import { IMPROVEMENT_MODULES, PRIORITIES, findLabel } from "./improvementLabels";

type AiFields = Pick<Improvement, "title" | "description" | "related_module" | "priority">;

const normalized = (text: string) => text.trim().replace(/\s+/g, " ").toLocaleLowerCase();

/** One improvement as a labelled text block; blank values are left out, and a description that only repeats the title. */
export function formatImprovementForAi(improvement: AiFields): string {
  const description = improvement.description?.trim() ?? "";
  const fields: [string, string | undefined][] = [
    ["Title", improvement.title],
    ["Module", findLabel(IMPROVEMENT_MODULES, improvement.related_module)],
    ["Priority", findLabel(PRIORITIES, improvement.priority)],
    ["Description", description && normalized(description) !== normalized(improvement.title) ? description : undefined],
  ];
  const lines = ["VELMORA Improvement"];
  for (const [label, value] of fields) {
    const text = value?.trim();
    if (text) lines.push("", `${label}:`, text);
  }
  return lines.join("\n");
}

export const AI_BLOCK_SEPARATOR = "\n\n---\n\n";

/** The improvements a copy action works on: the selected ones when any, else the whole shown list. */
export function copyItems<T extends { id: number }>(shown: readonly T[], selected: ReadonlySet<number>): T[] {
  return selected.size > 0 ? shown.filter((item) => selected.has(item.id)) : [...shown];
}

export function selectedTitlesText(items: readonly Pick<Improvement, "title">[]): string {
  return items.map((item) => item.title).join("\n");
}

export function checklistText(items: readonly Pick<Improvement, "title">[]): string {
  return formatChecklist("", items.map((item) => ({ title: item.title, checked: false })));
}

export function aiText(items: readonly AiFields[]): string {
  return items.map(formatImprovementForAi).join(AI_BLOCK_SEPARATOR);
}
