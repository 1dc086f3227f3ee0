/**
 * The dashboard's reads, asked for as soon as /app is chosen, so that they run
 * while the application shell and the page's module load instead of after them.
 * The page that mounts a moment later takes these answers instead of asking
 * again (see lib/freshOnMount).
 */
import type { QueryClient } from "@tanstack/react-query";
import { businessKeys, businessesQueryOptions, type BusinessList } from "@/records/businesses";
import { leadsQueryOptions } from "@/records/leads";
import { currentUserKeys, type CurrentUser } from "@/lib/currentUser";
import { NAVIGATION_PREFERENCES_QUERY_KEY, type LoadedNavigationPreferences } from "@/lib/navigation/navigationLayout";
import { useNavigationPreferences } from "@/lib/navigation/navigationPreferences";
import { hiddenIdsOnceApplied } from "@/lib/navigation/useNavigationSync";
import { startRead } from "@/lib/startRead";
import { markStartup } from "@/lib/startupMarks";
import { useAuthStore } from "@/lib/tokenStore";
import { warmZoneFormattingWhenIdle } from "@/lib/warmZoneFormatting";
import { defaultDashboardLayout } from "../lib/dashboardLayout";
import { dashboardToday } from "../lib/dashboardToday";
import { visibleWidgetIds } from "../lib/widgetVisibility";
import { allWorkspaceProjectsQueryOptions } from "./dashboardProjects";
import { startSessionReads } from "./startSessionReads";
import { clockedInEmployeesQueryOptions, overviewReportsQueryOptions } from "./overviewApi";
import { summaryReadOptions, todayReadOptions, isReadNeeded } from "./summaryReads";

/**
 * The signed-in user and the hidden navigation items the shell will show the
 * page with, once both are known (the second when the service's arrangement for
 * this account is applied); null when either read failed or the token changed
 * meanwhile (signed out, or another session): the page then asks for its reads
 * itself, as it always did, and nothing is left listening.
 */
function userAndHiddenItems(
  queryClient: QueryClient,
  token: string,
): Promise<{ user: CurrentUser; hiddenIds: readonly string[] } | null> {
  const settled = () => {
    if (useAuthStore.getState().token !== token) return null;
    if (queryClient.getQueryState(currentUserKeys.all)?.status === "error") return null;
    if (queryClient.getQueryState(NAVIGATION_PREFERENCES_QUERY_KEY)?.status === "error") return null;
    const user = queryClient.getQueryData<CurrentUser>(currentUserKeys.all);
    if (!user) return undefined;
    const account = user.email.trim().toLowerCase();
    const state = useNavigationPreferences.getState();
    if (state.loadedFromBackend && state.owner === account) return { user, hiddenIds: state.hiddenIds };
    // The service's answer, before the shell has applied it, where it alone decides.
    const loaded = queryClient.getQueryData<LoadedNavigationPreferences>(NAVIGATION_PREFERENCES_QUERY_KEY);
    const hiddenIds = loaded ? hiddenIdsOnceApplied(loaded, account) : null;
    return hiddenIds ? { user, hiddenIds } : undefined;
  };
  return new Promise((resolve) => {
    const check = () => {
      const answer = settled();
      if (answer === undefined) return;
      stopStore();
      stopCache();
      stopToken();
      resolve(answer);
    };
    const stopStore = useNavigationPreferences.subscribe(check);
    const stopCache = queryClient.getQueryCache().subscribe(check);
    const stopToken = useAuthStore.subscribe(check);
    check();
  });
}

/**
 * Starts what the page reads on opening with the layout it first draws (the
 * default one, while the saved one loads): only for a signed-in administrator
 * or owner (members go on to the time clock), and only reads that nothing has
 * cached or asked for yet; after a visit the page's own queries decide.
 */
export async function prefetchDashboardReads(queryClient: QueryClient): Promise<void> {
  const token = useAuthStore.getState().token;
  if (!token) return;
  // A query a reader has already set up but not yet asked for (its first render came
  // first, its effects wait for the rest of the shell) is started here too.
  const start = (options: { queryKey: readonly unknown[]; retry?: unknown }) => startRead(queryClient, options);
  // Usually the route has asked for these already (the page's today needs the business list too).
  startSessionReads(queryClient);

  const known = await userAndHiddenItems(queryClient, token);
  if (!known || known.user.role === "member" || useAuthStore.getState().token !== token) return;
  const { user, hiddenIds } = known;

  const visible = visibleWidgetIds(defaultDashboardLayout(), user, hiddenIds);
  markStartup("dashboard-reads");
  for (const [read, options] of summaryReadOptions()) if (isReadNeeded(read, visible)) start(options);
  start(allWorkspaceProjectsQueryOptions());
  if (visible.includes("lead-follow-ups")) start({ ...leadsQueryOptions(), retry: false });
  if (visible.includes("employees-clocked-in")) start(clockedInEmployeesQueryOptions(token));
  if (visible.includes("submitted-reports")) start(overviewReportsQueryOptions(token));

  // Today is a date in the business's zone, and the engine's first date in a zone
  // loads its zone data (a tenth of a second on a busy machine): the day's reads
  // go last, so that the others are on their way meanwhile.
  const startTodayReads = (businesses: BusinessList) => {
    for (const [read, options] of todayReadOptions(dashboardToday(businesses))) if (isReadNeeded(read, visible)) start(options);
  };
  // Usually the list has answered by now.
  const listed = queryClient.getQueryData<BusinessList>(businessKeys.all);
  if (listed) {
    startTodayReads(listed);
    return;
  }
  // Otherwise the engine's date data loads while it travels. Asked for earlier, that load
  // (up to a fifth of a second on a busy machine) fell between the user's answer and the reads above.
  warmZoneFormattingWhenIdle();
  const businesses = await queryClient.ensureQueryData(businessesQueryOptions()).catch(() => undefined);
  if (!businesses || useAuthStore.getState().token !== token) return;
  startTodayReads(businesses);
}
