/**
 * Keeps the token store and the query cache in step with the shell's session
 * while the page runs. Mounted once by the boot, inside the query-cache provider.
 */
import { useEffect } from "react";
import type { QueryClient } from "@tanstack/react-query";
import { CURRENT_USER_QUERY_KEY, currentUserQueryOptions } from "../../../lib/currentUser";
import { useAuthStore } from "../../../lib/tokenStore";
import {
  completeNativeSessionHydration,
  findNativeSessionToken,
  hasToken,
  isNativeShell,
  logNativeSessionFailure,
  subscribeNativeSessionChanges,
} from "./nativeSession";

export function NativeSessionSync({ queryClient }: { queryClient: QueryClient }): null {
  useEffect(() => {
    if (!isNativeShell()) return undefined;
    let active = true;
    let lastAdoptedToken: string | null = null;
    let unsubscribe: (() => void) | null = null;

    /**
     * Takes `token` over when it is new to this component and to the store: a new
     * session always starts with an empty query cache. With `hydrate` the current
     * user is fetched afresh and the shell is told that the page has the session.
     */
    const adopt = async (token: string, hydrate: boolean, replaceHeldToken: boolean) => {
      if (!active) return;
      const current = useAuthStore.getState().token;
      const isNew = token !== lastAdoptedToken && token !== current;
      // The start-up re-import only fills an empty store (see importNativeSession).
      if (isNew && (replaceHeldToken || !hasToken(current))) {
        lastAdoptedToken = token;
        queryClient.clear();
        useAuthStore.getState().setToken(token, false);
      } else if (!hydrate) {
        return;
      }
      if (hydrate) {
        await queryClient.fetchQuery({ ...currentUserQueryOptions(), staleTime: 0 });
        await completeNativeSessionHydration();
      } else {
        await queryClient.invalidateQueries({ queryKey: CURRENT_USER_QUERY_KEY });
      }
    };

    void findNativeSessionToken("initial native session import", () => active)
      .then((token) => {
        if (token !== null && active) return adopt(token, false, false);
        return undefined;
      })
      .catch((error: unknown) => logNativeSessionFailure(error, "initial native session import"));

    subscribeNativeSessionChanges(async (snapshot) => {
      if (!active) return;
      if (hasToken(snapshot.accessToken)) {
        try {
          await adopt(snapshot.accessToken, true, true);
        } catch (error) {
          logNativeSessionFailure(error, "browser handoff session hydration");
        }
        return;
      }
      lastAdoptedToken = null;
      useAuthStore.getState().clearToken();
      queryClient.clear();
    }).then(
      (end) => {
        if (active) unsubscribe = end;
      },
      (error: unknown) => logNativeSessionFailure(error, "native session listener registration"),
    );

    return () => {
      active = false;
      unsubscribe?.();
    };
  }, [queryClient]);

  return null;
}
