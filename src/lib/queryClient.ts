/**
 * The application's one server-state cache. A failed query is tried once
 * more (on top of apiRequest's own connection retry for reads), and nothing
 * refetches merely because the window regained focus. Queries may override both.
 * A long answer read again unchanged hands back the data already held
 * (unchangedAnswers.ts).
 */
import { QueryClient } from "@tanstack/react-query";
import { shareAnswerStructure } from "./unchangedAnswers";

export function createAppQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { retry: 1, refetchOnWindowFocus: false, structuralSharing: shareAnswerStructure },
    },
  });
}

export const appQueryClient = createAppQueryClient();
