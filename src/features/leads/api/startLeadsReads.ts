/**
 * The lead list, asked for the moment the leads route is chosen, ahead of the
 * modules of the guard, the shell and the page. Small and loaded with the
 * entry; the page's readers take the answer when they mount.
 */
import type { QueryClient } from "@tanstack/react-query";
import { startRead } from "@/lib/startRead";
import { leadsQueryOptions } from "@/records/leads";

export function startLeadsReads(queryClient: QueryClient): void {
  startRead(queryClient, leadsQueryOptions());
}
