// The shell's log-out: tell the service, end the native session, forget the token and
// every cached answer, and land on the sign-in page.
import { useCallback } from "react";
import { useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { logout } from "../../features/auth/authApi";
import { endNativeSession } from "../../features/auth/nativeSession";
import { useAuthStore } from "../../lib/tokenStore";

export function useLogOut(): () => Promise<void> {
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  return useCallback(async () => {
    try {
      await logout();
    } catch {
      // The service may be unreachable; the user is signed out here regardless.
    }
    try {
      await endNativeSession();
    } catch (error) {
      // Still sign the page out: leaving the user signed in after "Logout" would be worse.
      console.warn("VELMORA could not end the native session during log-out.", error);
    }
    useAuthStore.getState().clearToken();
    queryClient.clear();
    await navigate("/login", { replace: true });
  }, [navigate, queryClient]);
}
