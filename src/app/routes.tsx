// The route table: every path of the interface, its page, its guards and its redirects.
import { Navigate, type RouteObject } from "react-router";
import { AreaGuard, type AreaKey } from "../lib/permissions";
import { CompanyDocumentsPage } from "../features/documents/CompanyDocumentsPage";
import { startSessionReads } from "../features/dashboard/api/startSessionReads";
import { prefetchFirstTimelinePage } from "../features/timeline/api/prefetchTimeline";
import { startLeadsReads } from "../features/leads/api/routeLeadList";
import { appQueryClient } from "../lib/queryClient";
import { registerRoutePreload } from "../lib/routePreload";
import { settledOrAfter } from "../lib/settledOrAfter";
import { markStartup } from "../lib/startupMarks";
import { useAuthStore } from "../lib/tokenStore";
import { MobileCompanionGate } from "./MobileCompanionGate";
import { PageLoadingFallback, lazyPage, withPageSuspense } from "./pageSuspense";
import { StaleChunkRecoveryScreen } from "./staleChunkRecovery";

const LoginPage = lazyPage(() => import("../features/auth/LoginPage"), "LoginPage");
const CreateAccountPage = lazyPage(() => import("../features/auth/AccountAccessPages"), "CreateAccountPage");
const RequestAccountPage = lazyPage(() => import("../features/auth/AccountAccessPages"), "RequestAccountPage");
const ResetPasswordPage = lazyPage(() => import("../features/auth/AccountAccessPages"), "ResetPasswordPage");
const VerifyEmailPage = lazyPage(() => import("../features/auth/AccountAccessPages"), "VerifyEmailPage");
const StartPage = lazyPage(() => import("../features/start/StartPage"), "StartPage");
const ProtectedRoute = lazyPage(() => import("../features/auth/ProtectedRoute"), "ProtectedRoute");
const ChangePasswordPage = lazyPage(() => import("../features/auth/ChangePasswordPage"), "ChangePasswordPage");
const AppShell = lazyPage(() => import("../components/layout/AppShell"), "AppShell");
const ConsolePage = lazyPage(() => import("../features/console/ConsolePage"), "ConsolePage");
const ChatPage = lazyPage(() => import("../features/field-forms/ChatPage"), "ChatPage");
const FieldFormsPage = lazyPage(() => import("../features/field-forms/FieldFormsPage"), "FieldFormsPage");
const FinancePage = lazyPage(() => import("../features/finance/FinancePage"), "FinancePage");
const EmployeesPage = lazyPage(() => import("../features/employees/EmployeesPage"), "EmployeesPage");
const TimeClockPage = lazyPage(() => import("../features/timekeeping/TimeClockPage"), "TimeClockPage");
const TimesheetsPage = lazyPage(() => import("../features/timekeeping/TimesheetsPage"), "TimesheetsPage");
const DashboardPage = lazyPage(() => import("../features/dashboard/DashboardPage"), "DashboardPage");
const SampleExperiencePage = lazyPage(() => import("../features/first-run/SampleExperiencePage"), "SampleExperiencePage");
const CommandCenterPage = lazyPage(() => import("../features/command-center/CommandCenterPage"), "CommandCenterPage");
const ContactsPage = lazyPage(() => import("../features/contacts/ContactsPage"), "ContactsPage");
const CalendarPage = lazyPage(() => import("../features/calendar/CalendarPage"), "CalendarPage");
const LeadsPage = lazyPage(() => import("../features/leads/LeadsPage"), "LeadsPage");
const FieldNotesPage = lazyPage(() => import("../features/field-notes/FieldNotesPage"), "FieldNotesPage");
const ProjectTemplatesPage = lazyPage(() => import("../features/project-templates/ProjectTemplatesPage"), "ProjectTemplatesPage");
const EstimateAccuracyPage = lazyPage(() => import("../features/estimate-accuracy/EstimateAccuracyPage"), "EstimateAccuracyPage");
const IntelligencePage = lazyPage(() => import("../features/intelligence/IntelligencePage"), "IntelligencePage");
const EquipmentPage = lazyPage(() => import("../features/equipment/EquipmentPage"), "EquipmentPage");
const SubcontractorsPage = lazyPage(() => import("../features/subcontractors/SubcontractorsPage"), "SubcontractorsPage");
const TimelinePage = lazyPage(() => import("../features/timeline/TimelinePage"), "TimelinePage");
const FeedbackPage = lazyPage(() => import("../features/feedback/FeedbackPage"), "FeedbackPage");
const AnnouncementsPage = lazyPage(() => import("../features/announcements/AnnouncementsPage"), "AnnouncementsPage");
const SettingsPage = lazyPage(() => import("../features/settings/SettingsPage"), "SettingsPage");

// A conversion of a lead ends on the projects page: the leads page loads its code while the conversion runs.
registerRoutePreload("/app/projects", FieldNotesPage.preload);

function guarded(area: AreaKey, element: React.ReactNode) {
  return <AreaGuard area={area}>{element}</AreaGuard>;
}

const errorElement = <StaleChunkRecoveryScreen />;

type LazyPage = ReturnType<typeof lazyPage>;

/**
 * A route waits for the modules it draws. Drawn before its module is in, a page
 * suspends behind a loading screen that React keeps up for at least 300 ms;
 * waiting in the route instead keeps the page the user came from until the new
 * one can draw at once.
 */
function waitForModules(pages: LazyPage[]) {
  // A module that fails to load fails again when the page draws, which shows the recovery screen.
  return Promise.allSettled(pages.map((page) => page.preload())).then(() => null);
}

/**
 * A page behind the sign-in guard: signed in, the guard's module and the page's;
 * signed out, the guard's and the sign-in page's, where the guard sends the user
 * (loading the page's would only hold that page back).
 */
function waitForSignedInPage(...pages: LazyPage[]) {
  return waitForModules(useAuthStore.getState().token ? [ProtectedRoute, ...pages] : [ProtectedRoute, LoginPage]);
}

/** The route fields of a route that waits for its modules: `open` starts what the route needs. */
function waitsFor(open: () => Promise<null>) {
  return { loader: open, shouldRevalidate: () => false, HydrateFallback: PageLoadingFallback };
}

/** A page in the application's frame: its route waits for the guard, the shell and the page (or runs `open`, which does). */
function appPage(route: { path: string } | { index: true }, page: LazyPage, open = () => waitForSignedInPage(AppShell, page)) {
  return { ...route, ...waitsFor(open) };
}

/** A page outside the application's frame, waiting for its own module. */
function standalonePage(page: LazyPage) {
  return waitsFor(() => waitForModules([page]));
}

/** Once the history is chosen, its first page is asked for while its module loads, not after. */
function openTimeline() {
  prefetchFirstTimelinePage(appQueryClient);
  return waitForSignedInPage(AppShell, TimelinePage);
}

/**
 * Once the dashboard is chosen, its reads start at once, beside the modules of
 * the guard, the shell and the page, instead of each after the one before it
 * has drawn.
 */
function openDashboard() {
  if (useAuthStore.getState().token) {
    markStartup("dashboard-route");
    // The user, the arrangement and the business list need no module of their own:
    // asked for now, they are answered while the modules arrive.
    startSessionReads(appQueryClient);
    // The widget reads wait for the first two answers and for this module: asked for
    // ahead of the pages' modules, it is not queued behind them.
    import("../features/dashboard/api/prefetchDashboard")
      .then(({ prefetchDashboardReads }) => prefetchDashboardReads(appQueryClient))
      .catch(() => undefined);
  }
  return waitForSignedInPage(AppShell, DashboardPage);
}

/**
 * How long the leads route keeps the page the user came from while the list is
 * on its way. Drawn before it, the page's empty frame, its effects and its other
 * reads share the page's thread, the shell's bridge and the service with the
 * list's answer, and its first rows come tens of ms later. A list slower than
 * this is waited for on the page, behind its loading line.
 */
export const LEADS_LIST_WAIT_MS = 300;

/**
 * Once the leads are chosen, the list and the reads the guard and the shell wait
 * for are asked for at once, beside the modules of the guard, the shell and the
 * page, and the page draws once its modules and its list are in (or once the
 * list has had LEADS_LIST_WAIT_MS). Signed out, nothing starts: the guard sends
 * the user to sign in.
 */
function openLeads() {
  let list: Promise<void> = Promise.resolve();
  if (useAuthStore.getState().token) {
    startSessionReads(appQueryClient);
    list = startLeadsReads(appQueryClient);
  }
  return Promise.all([waitForSignedInPage(AppShell, LeadsPage), settledOrAfter(list, LEADS_LIST_WAIT_MS)]).then(() => null);
}

export const appChildRoutes: RouteObject[] = [
  { ...appPage({ path: "chat" }, ChatPage), element: withPageSuspense(<ChatPage />) },
  { ...appPage({ path: "forms" }, FieldFormsPage), element: withPageSuspense(<FieldFormsPage />) },
  { ...appPage({ path: "finance" }, FinancePage), element: guarded("finance", withPageSuspense(<FinancePage />)) },
  { ...appPage({ path: "employees" }, EmployeesPage), element: withPageSuspense(<EmployeesPage />) },
  { ...appPage({ path: "time-clock" }, TimeClockPage), element: withPageSuspense(<TimeClockPage />) },
  { ...appPage({ path: "timesheets" }, TimesheetsPage), element: withPageSuspense(<TimesheetsPage />) },
  { ...appPage({ index: true }, DashboardPage, openDashboard), element: withPageSuspense(<DashboardPage />) },
  { ...appPage({ path: "sample" }, SampleExperiencePage), element: withPageSuspense(<SampleExperiencePage />) },
  {
    ...appPage({ path: "command-center" }, CommandCenterPage),
    element: guarded("command_center", withPageSuspense(<CommandCenterPage />)),
  },
  { path: "businesses", element: <Navigate to="/app/settings#businesses" replace /> },
  { path: "businesses/:businessId/settings", element: <Navigate to="/app/settings#businesses" replace /> },
  { ...appPage({ path: "contacts" }, ContactsPage), element: guarded("contacts", withPageSuspense(<ContactsPage />)) },
  { ...appPage({ path: "calendar" }, CalendarPage), element: guarded("calendar", withPageSuspense(<CalendarPage />)) },
  { ...appPage({ path: "leads" }, LeadsPage, openLeads), element: guarded("leads", withPageSuspense(<LeadsPage />)) },
  { ...appPage({ path: "projects" }, FieldNotesPage), element: withPageSuspense(<FieldNotesPage />) },
  {
    ...appPage({ path: "project-templates" }, ProjectTemplatesPage),
    element: guarded("project_templates", withPageSuspense(<ProjectTemplatesPage />)),
  },
  {
    ...appPage({ path: "estimate-accuracy" }, EstimateAccuracyPage),
    element: guarded("intelligence", withPageSuspense(<EstimateAccuracyPage />)),
  },
  {
    ...appPage({ path: "intelligence" }, IntelligencePage),
    element: guarded("intelligence", withPageSuspense(<IntelligencePage />)),
  },
  { path: "documents", element: guarded("documents", <CompanyDocumentsPage />) },
  { ...appPage({ path: "equipment" }, EquipmentPage), element: guarded("equipment", withPageSuspense(<EquipmentPage />)) },
  {
    ...appPage({ path: "subcontractors" }, SubcontractorsPage),
    element: guarded("subcontractors", withPageSuspense(<SubcontractorsPage />)),
  },
  { path: "field-notes", element: <Navigate to="/app/projects" replace /> },
  {
    ...appPage({ path: "timeline" }, TimelinePage, openTimeline),
    element: guarded("timeline", withPageSuspense(<TimelinePage />)),
  },
  { ...appPage({ path: "feedback" }, FeedbackPage), element: withPageSuspense(<FeedbackPage />) },
  { ...appPage({ path: "announcements" }, AnnouncementsPage), element: withPageSuspense(<AnnouncementsPage />) },
  { ...appPage({ path: "settings" }, SettingsPage), element: withPageSuspense(<SettingsPage />) },
];

export const appRoutes: RouteObject[] = [
  { path: "/login", ...standalonePage(LoginPage), element: withPageSuspense(<LoginPage />) },
  {
    path: "/signup",
    ...standalonePage(CreateAccountPage),
    element: withPageSuspense(
      <MobileCompanionGate>
        <CreateAccountPage />
      </MobileCompanionGate>,
    ),
  },
  {
    path: "/create-account",
    element: (
      <MobileCompanionGate>
        <Navigate to="/signup" replace />
      </MobileCompanionGate>
    ),
  },
  {
    path: "/start",
    ...standalonePage(StartPage),
    element: withPageSuspense(
      <MobileCompanionGate>
        <StartPage />
      </MobileCompanionGate>,
    ),
  },
  {
    path: "/forgot-password",
    ...standalonePage(RequestAccountPage),
    element: withPageSuspense(<RequestAccountPage mode="forgot-password" />),
  },
  {
    path: "/recover-account",
    ...standalonePage(RequestAccountPage),
    element: withPageSuspense(<RequestAccountPage mode="recover-account" />),
  },
  {
    path: "/resend-verification",
    ...standalonePage(RequestAccountPage),
    element: withPageSuspense(<RequestAccountPage mode="verification-email" />),
  },
  {
    path: "/verify-email",
    ...standalonePage(VerifyEmailPage),
    element: withPageSuspense(
      <MobileCompanionGate>
        <VerifyEmailPage />
      </MobileCompanionGate>,
    ),
  },
  { path: "/reset-password", ...standalonePage(ResetPasswordPage), element: withPageSuspense(<ResetPasswordPage />) },
  {
    path: "/console/*",
    ...waitsFor(() => waitForSignedInPage(ConsolePage)),
    element: withPageSuspense(
      <ProtectedRoute>
        <ConsolePage />
      </ProtectedRoute>,
    ),
  },
  { path: "/change-password", ...standalonePage(ChangePasswordPage), element: withPageSuspense(<ChangePasswordPage />) },
  {
    path: "/app",
    element: withPageSuspense(
      <ProtectedRoute>
        <AppShell />
      </ProtectedRoute>,
    ),
    children: appChildRoutes,
  },
  { path: "*", element: <Navigate to="/app" replace /> },
].map((route) => ({ ...route, errorElement }));
