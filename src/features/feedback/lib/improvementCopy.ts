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
  return formatChecklist(
    "",
    items.map((item) => ({ title: item.title, checked: false })),
  );
}

// Each answer's improvement objects stay unchanged, so an object's block can be kept with it.
const aiBlocks = new WeakMap<AiFields, string>();

function aiBlockOf(item: AiFields): string {
  let block = aiBlocks.get(item);
  if (block === undefined) aiBlocks.set(item, (block = formatImprovementForAi(item)));
  return block;
}

export function aiText(items: readonly AiFields[]): string {
  return items.map(aiBlockOf).join(AI_BLOCK_SEPARATOR);
}

/**
 * Writes the blocks of a long list ahead, in the browser's idle moments, so
 * that a copy of thousands answers at once. Answers a function that stops it.
 */
export function prepareAiBlocks(items: readonly AiFields[]): () => void {
  let next = 0;
  let handle = 0;
  const idle = typeof window.requestIdleCallback === "function";
  const step = (deadline?: IdleDeadline) => {
    const until = performance.now() + (deadline ? Math.max(1, deadline.timeRemaining()) : 8);
    while (next < items.length && performance.now() < until) aiBlockOf(items[next++]);
    if (next < items.length) schedule();
  };
  const schedule = () => {
    handle = idle ? window.requestIdleCallback(step) : window.setTimeout(step, 0);
  };
  schedule();
  return () => (idle ? window.cancelIdleCallback(handle) : window.clearTimeout(handle));
}
