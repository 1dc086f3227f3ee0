/**
 * Renews the session when the page becomes usable again: visible, focused,
 * shown from the back-forward cache, back online, woken from a pause of the
 * machine, or (Android) back in the foreground. One refresh at a time, starts
 * at least 2 s apart. A refused refresh signs out; a network failure lets the
 * next "online" event wait out the spacing instead of being dropped.
 */
import { useEffect, useRef } from "react";
import type { QueryClient } from "@tanstack/react-query";
import { ApiError } from "../../../lib/api";
import { isAndroidNative } from "../../../lib/mobile/androidShell";
import { useAuthStore } from "../../../lib/tokenStore";
import { refreshSession } from "../api/authApi";
import { listenToAppState } from "@/lib/mobile/mobileAppState";
import { endNativeSession } from "./nativeSession";

export const RECOVERY_MIN_SPACING_MS = 2000;
export const RECOVERY_TICK_MS = 15000;
export const RECOVERY_GAP_MS = 45000;

type Reason = "online" | "resume";

export function SessionRecovery({ queryClient }: { queryClient: QueryClient }): null {
  const inFlight = useRef<Promise<void> | null>(null);
  const lastAttemptAt = useRef(0);
  const lastTickAt = useRef(Date.now());
  const retryWhenOnline = useRef(false);

  useEffect(() => {
    let disposed = false;
    let deferred: ReturnType<typeof setTimeout> | null = null;
    let appActive = true;
    let removeAppListener: (() => void) | null = null;

    async function runRefresh(): Promise<void> {
      try {
        const answer = await refreshSession();
        if (disposed) return;
        useAuthStore.getState().refreshToken(answer.access_token);
        void queryClient.invalidateQueries({ type: "active" });
      } catch (error) {
        if (error instanceof ApiError && error.status === 401) {
          // If the shell cannot end its session the token stays; the next trigger tries again.
          await endNativeSession();
          if (disposed) return;
          useAuthStore.getState().clearToken();
          queryClient.clear();
        } else if (error instanceof ApiError && error.status === 0) {
          retryWhenOnline.current = true;
        }
      }
    }

    async function attempt(reason: Reason): Promise<void> {
      const token = useAuthStore.getState().token;
      const now = Date.now();
      if (!token || inFlight.current) return;
      const elapsed = now - lastAttemptAt.current;
      if (elapsed < RECOVERY_MIN_SPACING_MS) {
        if (reason === "online" && retryWhenOnline.current && deferred === null) {
          deferred = setTimeout(() => {
            deferred = null;
            if (!disposed) void attempt("resume");
          }, RECOVERY_MIN_SPACING_MS - elapsed);
        }
        return;
      }
      lastAttemptAt.current = now;
      retryWhenOnline.current = false;
      const refresh = runRefresh()
        .catch(() => undefined)
        .finally(() => {
          inFlight.current = null;
        });
      inFlight.current = refresh;
      useAuthStore.getState().trackRenewal(refresh);
      await refresh;
    }

    const resume = () => void attempt("resume");
    const online = () => void attempt("online");
    const visibility = () => {
      if (document.visibilityState === "visible") resume();
    };
    const detector = setInterval(() => {
      const now = Date.now();
      const gap = now - lastTickAt.current;
      lastTickAt.current = now;
      if (gap > RECOVERY_GAP_MS) resume();
    }, RECOVERY_TICK_MS);

    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("focus", resume);
    window.addEventListener("pageshow", resume);
    window.addEventListener("online", online);

    if (isAndroidNative()) {
      void listenToAppState((isActive) => {
        const wasActive = appActive;
        appActive = isActive;
        if (isActive && !wasActive) resume();
      })
        .then((remove) => {
          if (disposed) remove();
          else removeAppListener = remove;
        })
        .catch(() => undefined);
    }

    return () => {
      disposed = true;
      clearInterval(detector);
      if (deferred !== null) clearTimeout(deferred);
      document.removeEventListener("visibilitychange", visibility);
      window.removeEventListener("focus", resume);
      window.removeEventListener("pageshow", resume);
      window.removeEventListener("online", online);
      removeAppListener?.();
    };
  }, [queryClient]);

  return null;
}

export default SessionRecovery;
