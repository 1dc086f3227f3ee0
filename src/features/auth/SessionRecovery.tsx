/** Keeps the session fresh. Placeholder until session recovery lands: does nothing. */
import type { QueryClient } from "@tanstack/react-query";

export function SessionRecovery(_props: { queryClient: QueryClient }): null {
  return null;
}

export default SessionRecovery;
