// The improvements inbox's statuses with their two label sets, and its filter.
import type { ConsoleImprovement, ImprovementStatus } from "@/features/console/api/consoleRecords";

export const IMPROVEMENT_STATUSES: readonly ImprovementStatus[] = ["new", "planned", "in_progress", "complete"];

/** Labels of the status filter. */
export const STATUS_FILTER_LABELS: Record<ImprovementStatus, string> = {
  new: "New",
  planned: "Planned",
  in_progress: "In progress",
  complete: "Complete",
};

/** Labels of a card's status choice: "In Progress" differs from the filter's by one capital. */
export const STATUS_CHOICE_LABELS: Record<ImprovementStatus, string> = {
  new: "New",
  planned: "Planned",
  in_progress: "In Progress",
  complete: "Complete",
};

type Searchable = Pick<ConsoleImprovement, "title" | "description" | "customer_name" | "submitter_email">;

/** The text a search looks in: the fields joined by single blanks, lower case (a search may run across a blank). */
export function improvementSearchText(improvement: Searchable): string {
  return [improvement.title, improvement.description ?? "", improvement.customer_name, improvement.submitter_email]
    .join(" ")
    .toLowerCase();
}

/** An improvement with its search text, worked out once per list rather than once per keystroke. */
export interface IndexedImprovement {
  improvement: ConsoleImprovement;
  text: string;
}

export function indexImprovements(improvements: readonly ConsoleImprovement[]): IndexedImprovement[] {
  return improvements.map((improvement) => ({ improvement, text: improvementSearchText(improvement) }));
}

/** The improvements that pass the status filter ("" for all) and the trimmed, lower-case search text. */
export function filterImprovements(
  indexed: readonly IndexedImprovement[],
  search: string,
  status: ImprovementStatus | "",
): ConsoleImprovement[] {
  const wanted = search.trim().toLowerCase();
  const result: ConsoleImprovement[] = [];
  for (const { improvement, text } of indexed) {
    if (status !== "" && improvement.status !== status) continue;
    if (wanted !== "" && !text.includes(wanted)) continue;
    result.push(improvement);
  }
  return result;
}
