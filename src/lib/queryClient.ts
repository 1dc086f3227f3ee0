/**
 * The application's one server-state cache. A failed query is tried once
 * more (on top of apiRequest's own connection retry for reads), and nothing
 * refetches merely because the window regained focus. Queries may override both.
 */
import { QueryClient, notifyManager } from "@tanstack/react-query";

// An answer reaches the components that read it in the microtask after it is
// stored, not in a task of its own: behind the engine's queued work (another
// answer's bytes, a frame) a timer task held a page's first rows back by up
// to 25 ms. It also keeps a component's state set right after an awaited
// refresh from being drawn beside the refresh's older data.
notifyManager.setScheduler(queueMicrotask);

export function createAppQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { retry: 1, refetchOnWindowFocus: false },
    },
  });
}

export const appQueryClient = createAppQueryClient();
