import { useCallback } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { TIMELINE_EVENTS_KEY, equipmentKeys } from "../api/equipmentQueries";

/**
 * What follows every equipment write: the register, every detail and the
 * timeline (which records equipment changes) are read again, together; the
 * promise settles once all three have arrived.
 */
export function useRefreshEquipment(): () => Promise<void> {
  const queryClient = useQueryClient();
  return useCallback(async () => {
    await Promise.all([
      queryClient.invalidateQueries({ queryKey: equipmentKeys.all }),
      queryClient.invalidateQueries({ queryKey: equipmentKeys.details }),
      queryClient.invalidateQueries({ queryKey: TIMELINE_EVENTS_KEY }),
    ]);
  }, [queryClient]);
}
