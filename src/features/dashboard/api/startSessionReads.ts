/**
 * The reads every signed-in page opens with: the guard's sign-in check, the
 * shell's navigation arrangement and the business list. Small and loaded with
 * the entry, so that a route can ask for them the moment it is chosen, before
 * the modules of the guard, the shell and the page have arrived; they take
 * these answers when they mount.
 */
import type { QueryClient } from "@tanstack/react-query";
import { businessesQueryOptions } from "@/records/businesses";
import { currentUserQueryOptions } from "@/lib/currentUser";
import { navigationPreferencesQueryOptions } from "@/lib/navigation/navigationLayout";
import { startRead } from "@/lib/startRead";

export function startSessionReads(queryClient: QueryClient): void {
  startRead(queryClient, currentUserQueryOptions());
  startRead(queryClient, navigationPreferencesQueryOptions());
  startRead(queryClient, businessesQueryOptions());
}
