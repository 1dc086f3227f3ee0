/**
 * Guards the application and the operator console: a token, a loadable current
 * user, no temporary password left, the current legal agreements accepted, and
 * members sent from the dashboard and the employees page to the time clock.
 * Once the user has loaded, a failed read of it leaves the page in place under
 * a notice rather than replacing it.
 */
import { useEffect, useRef, useState, type ReactNode } from "react";
import { Navigate, useLocation } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { FullPageLoader } from "../../components/FullPageLoader";
import { ApiError, LEGAL_ACCEPTANCE_REQUIRED_EVENT } from "../../lib/api";
import { CURRENT_USER_QUERY_KEY, useCurrentUser, type CurrentUser } from "../../lib/currentUser";
import { useAuthStore } from "../../lib/tokenStore";
import { AndroidCalendarReturn } from "./guard/AndroidCalendarReturn";
import { buildAndroidCalendarIntentUrl } from "./guard/androidCalendarIntent";
import { LegalAcceptanceScreen } from "./guard/LegalAcceptanceScreen";
import { ReconnectNotice, ReconnectScreen } from "./guard/ReconnectNotice";
import { useRefetchFailedOnReconnect } from "./guard/useRefetchFailedOnReconnect";
import { loginRedirectPath } from "./lib/legal";
import { completeNativeSessionHydration, hasToken } from "./session/nativeSession";
import { forgetSignOutDestination, signOutDestination, signOutOfSession } from "./session/signOut";

/** While the current user cannot be read, it is tried again at this pace. */
const RECONNECT_RETRY_MS = 15_000;

interface RequiredVersions {
  terms?: string;
  privacy?: string;
  eula?: string;
}

/** The user with the versions a 428 demanded, where it named them, as still to be accepted. */
function withDemand(user: CurrentUser, required: RequiredVersions): CurrentUser {
  return {
    ...user,
    legal_acceptance_required: true,
    terms_version: required.terms ?? user.terms_version,
    privacy_version: required.privacy ?? user.privacy_version,
    eula_version: required.eula ?? user.eula_version,
  };
}

/** True when the user already holds every version the demand names. */
function holdsDemandedVersions(user: CurrentUser, required: RequiredVersions): boolean {
  return (
    (required.terms ?? user.terms_version) === user.terms_version &&
    (required.privacy ?? user.privacy_version) === user.privacy_version &&
    (required.eula ?? user.eula_version) === user.eula_version
  );
}

function isUnauthorized(error: unknown): boolean {
  return error instanceof ApiError && error.status === 401;
}

function calendarHandBackUrl(pathname: string, search: string, hash: string): string | null {
  if (pathname !== "/app/calendar") return null;
  const query = search.startsWith("?") ? search.slice(1) : search;
  const source = query !== "" ? query : hash.replace(/^#/, "");
  return buildAndroidCalendarIntentUrl(source, typeof navigator === "undefined" ? "" : navigator.userAgent);
}

export function ProtectedRoute({ children }: { children: ReactNode }) {
  const token = useAuthStore((state) => state.token);
  const signedIn = hasToken(token);
  const queryClient = useQueryClient();
  const location = useLocation();

  const userQuery = useCurrentUser({
    enabled: signedIn,
    refetchInterval: (query) =>
      query.state.status === "error" && !isUnauthorized(query.state.error) ? RECONNECT_RETRY_MS : false,
  });

  // A 428 keeps the acceptance dialog up until the user accepts, even when the refetched user
  // says nothing is owed: dropping it would remount the page, whose request would answer 428
  // again, in a loop.
  const [legalDemand, setLegalDemand] = useState<RequiredVersions | null>(null);
  // Set once the user accepted in this visit: a service that still answers 428 for versions the
  // user holds cannot be satisfied by asking again.
  const acceptedInVisit = useRef(false);

  useEffect(() => {
    const onLegalAcceptanceRequired = (event: Event) => {
      const detail = (event as CustomEvent<{ required_versions?: RequiredVersions } | undefined>).detail;
      const required = detail?.required_versions ?? {};
      const cached = queryClient.getQueryData<CurrentUser>(CURRENT_USER_QUERY_KEY);
      if (acceptedInVisit.current && cached && !cached.legal_acceptance_required && holdsDemandedVersions(cached, required))
        return;
      if (cached) queryClient.setQueryData<CurrentUser>(CURRENT_USER_QUERY_KEY, withDemand(cached, required));
      setLegalDemand(required);
      void queryClient.refetchQueries({ queryKey: CURRENT_USER_QUERY_KEY });
    };
    window.addEventListener(LEGAL_ACCEPTANCE_REQUIRED_EVENT, onLegalAcceptanceRequired);
    return () => window.removeEventListener(LEGAL_ACCEPTANCE_REQUIRED_EVENT, onLegalAcceptanceRequired);
  }, [queryClient]);

  const expired = isUnauthorized(userQuery.error);
  useEffect(() => {
    if (expired) void signOutOfSession(queryClient);
  }, [expired, queryClient]);

  // A user already loaded in this visit keeps the page through a failed read: only a notice
  // shows, so nothing typed into an open form is lost. The full screen is for a user never loaded.
  const reconnecting = signedIn && userQuery.isError && !expired;
  useRefetchFailedOnReconnect(reconnecting);

  const userLoaded = userQuery.isSuccess;
  useEffect(() => {
    if (signedIn) forgetSignOutDestination();
  }, [signedIn]);
  useEffect(() => {
    if (signedIn && userLoaded) {
      completeNativeSessionHydration().catch(() => undefined);
    }
  }, [token, signedIn, userLoaded]);

  const handBack = calendarHandBackUrl(location.pathname, location.search, location.hash);
  if (handBack) return <AndroidCalendarReturn intentUrl={handBack} />;

  if (!signedIn) {
    return <Navigate replace to={signOutDestination() ?? loginRedirectPath(location.pathname, location.search, location.hash)} />;
  }
  // A refused token is being signed out; the next render redirects to the sign-in page.
  if (userQuery.isPending || expired) return <FullPageLoader />;
  const user = userQuery.data;
  if (user === undefined) return <ReconnectScreen />;

  if (user.must_change_password) return <Navigate replace to="/change-password" />;
  if (user.legal_acceptance_required || legalDemand) {
    const accepted = () => {
      acceptedInVisit.current = true;
      setLegalDemand(null);
    };
    return <LegalAcceptanceScreen user={legalDemand ? withDemand(user, legalDemand) : user} onAccepted={accepted} />;
  }
  if (user.role === "member" && (location.pathname === "/app" || location.pathname === "/app/employees")) {
    return <Navigate replace to="/app/time-clock" />;
  }
  return (
    <>
      {reconnecting ? <ReconnectNotice /> : null}
      {children}
    </>
  );
}
