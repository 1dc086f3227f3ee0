/**
 * The command-center item list of one workspace scope. The leads page reads
 * every workspace's items to know which lead follow-ups are still open.
 */
import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";
import type { QueryReaderOptions } from "@/lib/queryReader";

/** "all": every workspace; "personal": the user's own; a number: one business. */
export type CommandCenterScope = "all" | "personal" | number;

export interface CommandCenterItem {
  id: number;
  business_id: number | null;
  section: string;
  title: string;
  description: string | null;
  due_on: string | null;
  is_completed: boolean;
  position: number;
  /** "lead" for an item the service keeps for a lead's follow-up. */
  source_type: string | null;
  source_id: number | null;
}

export const commandCenterKeys = {
  /** The dashboard's copy of every workspace's items. */
  all: ["command-center"] as const,
  items: ["command-center-items"] as const,
  itemsOf: (scope: CommandCenterScope) => ["command-center-items", scope] as const,
};

/** The query of a scope's list; empty for anything that is no scope. */
export function scopeQuery(scope: unknown): string {
  if (scope === "all") return "?all_businesses=true";
  if (scope === "personal") return "?personal=true";
  if (typeof scope === "number" && Number.isInteger(scope)) return `?business_id=${scope}`;
  return "";
}

export function getCommandCenterItems(scope: CommandCenterScope): Promise<CommandCenterItem[]> {
  return apiRequest<CommandCenterItem[]>(`/command-center/items${scopeQuery(scope)}`);
}

export function commandCenterItemsQueryOptions(scope: CommandCenterScope) {
  return queryOptions({ queryKey: commandCenterKeys.itemsOf(scope), queryFn: () => getCommandCenterItems(scope) });
}

export function useCommandCenterItems(
  scope: CommandCenterScope,
  options: QueryReaderOptions<CommandCenterItem[], ReturnType<typeof commandCenterKeys.itemsOf>> = {},
) {
  return useQuery({ ...commandCenterItemsQueryOptions(scope), ...options });
}
