// The route table: every path of the interface, its page, its guards and its redirects.
import { Navigate, type RouteObject } from "react-router";
import { AreaGuard, type AreaKey } from "../lib/permissions";
import { CompanyDocumentsPage } from "../features/documents/CompanyDocumentsPage";
import { startSessionReads } from "../features/dashboard/api/startSessionReads";
import { prefetchFirstTimelinePage } from "../features/timeline/api/prefetchTimeline";
import { startLeadsReads } from "../features/leads/api/routeLeadList";
import { appQueryClient } from "../lib/queryClient";
import { registerRoutePreload } from "../lib/routePreload";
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

/** Once the history is chosen, its first page is asked for while its module loads, not after. */
function openTimeline() {
  prefetchFirstTimelinePage(appQueryClient);
  TimelinePage.preload().catch(() => undefined);
  return null;
}

/**
 * Once the dashboard is chosen, its module, the modules of the guard and the
 * shell around it, and its reads start at once, side by side, instead of each
 * after the one before it has drawn. The route waits for those modules, as the
 * leads route does (see openLeads).
 */
function openDashboard() {
  const guard = ProtectedRoute.preload();
  // Signed out, the guard sends the user to the sign-in page: loading the shell
  // and the dashboard first would only hold that page back. The route waits for
  // the guard's and the sign-in page's modules, so that both draw at once rather
  // than behind a loading screen.
  if (!useAuthStore.getState().token) return Promise.allSettled([guard, LoginPage.preload()]).then(() => null);
  markStartup("dashboard-route");
  // The user, the arrangement and the business list need no module of their own:
  // asked for now, they are answered while the modules below arrive.
  startSessionReads(appQueryClient);
  // The widget reads wait for the first two answers and for this module: asked for
  // ahead of the pages' modules, it is not queued behind them.
  import("../features/dashboard/api/prefetchDashboard")
    .then(({ prefetchDashboardReads }) => prefetchDashboardReads(appQueryClient))
    .catch(() => undefined);
  return Promise.allSettled([guard, AppShell.preload(), DashboardPage.preload()]).then(() => null);
}

/**
 * Once the leads are chosen, the list and the reads the guard and the shell wait
 * for are asked for at once, while the modules of the guard, the shell and the
 * page arrive side by side, instead of each after the one before it has drawn.
 * The route waits for those modules: the page then draws as soon as its list is
 * in, where a page that suspends shows a loading screen React keeps up for at
 * least 300 ms (the page the user came from stays until then). Signed out,
 * nothing starts: the guard sends the user to sign in.
 */
function openLeads() {
  if (!useAuthStore.getState().token) return null;
  startSessionReads(appQueryClient);
  startLeadsReads(appQueryClient);
  return Promise.allSettled([ProtectedRoute, AppShell, LeadsPage].map((page) => page.preload())).then(() => null);
}

export const appChildRoutes: RouteObject[] = [
  { path: "chat", element: withPageSuspense(<ChatPage />) },
  { path: "forms", element: withPageSuspense(<FieldFormsPage />) },
  { path: "finance", element: guarded("finance", withPageSuspense(<FinancePage />)) },
  { path: "employees", element: withPageSuspense(<EmployeesPage />) },
  { path: "time-clock", element: withPageSuspense(<TimeClockPage />) },
  { path: "timesheets", element: withPageSuspense(<TimesheetsPage />) },
  {
    index: true,
    loader: openDashboard,
    shouldRevalidate: () => false,
    HydrateFallback: PageLoadingFallback,
    element: withPageSuspense(<DashboardPage />),
  },
  { path: "sample", element: withPageSuspense(<SampleExperiencePage />) },
  { path: "command-center", element: guarded("command_center", withPageSuspense(<CommandCenterPage />)) },
  { path: "businesses", element: <Navigate to="/app/settings#businesses" replace /> },
  { path: "businesses/:businessId/settings", element: <Navigate to="/app/settings#businesses" replace /> },
  { path: "contacts", element: guarded("contacts", withPageSuspense(<ContactsPage />)) },
  { path: "calendar", element: guarded("calendar", withPageSuspense(<CalendarPage />)) },
  {
    path: "leads",
    loader: openLeads,
    shouldRevalidate: () => false,
    HydrateFallback: PageLoadingFallback,
    element: guarded("leads", withPageSuspense(<LeadsPage />)),
  },
  { path: "projects", element: withPageSuspense(<FieldNotesPage />) },
  { path: "project-templates", element: guarded("project_templates", withPageSuspense(<ProjectTemplatesPage />)) },
  { path: "estimate-accuracy", element: guarded("intelligence", withPageSuspense(<EstimateAccuracyPage />)) },
  { path: "intelligence", element: guarded("intelligence", withPageSuspense(<IntelligencePage />)) },
  { path: "documents", element: guarded("documents", <CompanyDocumentsPage />) },
  { path: "equipment", element: guarded("equipment", withPageSuspense(<EquipmentPage />)) },
  { path: "subcontractors", element: guarded("subcontractors", withPageSuspense(<SubcontractorsPage />)) },
  { path: "field-notes", element: <Navigate to="/app/projects" replace /> },
  {
    path: "timeline",
    loader: openTimeline,
    shouldRevalidate: () => false,
    HydrateFallback: PageLoadingFallback,
    element: guarded("timeline", withPageSuspense(<TimelinePage />)),
  },
  { path: "feedback", element: withPageSuspense(<FeedbackPage />) },
  { path: "announcements", element: withPageSuspense(<AnnouncementsPage />) },
  { path: "settings", element: withPageSuspense(<SettingsPage />) },
];

export const appRoutes: RouteObject[] = [
  { path: "/login", element: withPageSuspense(<LoginPage />) },
  {
    path: "/signup",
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
    element: withPageSuspense(
      <MobileCompanionGate>
        <StartPage />
      </MobileCompanionGate>,
    ),
  },
  { path: "/forgot-password", element: withPageSuspense(<RequestAccountPage mode="forgot-password" />) },
  { path: "/recover-account", element: withPageSuspense(<RequestAccountPage mode="recover-account" />) },
  { path: "/resend-verification", element: withPageSuspense(<RequestAccountPage mode="verification-email" />) },
  {
    path: "/verify-email",
    element: withPageSuspense(
      <MobileCompanionGate>
        <VerifyEmailPage />
      </MobileCompanionGate>,
    ),
  },
  { path: "/reset-password", element: withPageSuspense(<ResetPasswordPage />) },
  {
    path: "/console/*",
    element: withPageSuspense(
      <ProtectedRoute>
        <ConsolePage />
      </ProtectedRoute>,
    ),
  },
  { path: "/change-password", element: withPageSuspense(<ChangePasswordPage />) },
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
