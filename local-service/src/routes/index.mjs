// Every route module of the stand-in, grouped by feature folder (one file per
// resource). A module exports `routes`, a list of declarations, and may export
// `testRoutes`, which exist only with the test controls, below /api/v1/__test__:
//
//   export const routes = [
//     { method: "GET", path: "/contacts", area: "contacts", query: LIST_QUERY, handler: listContacts },
//     { method: "POST", path: "/contacts", area: "contacts", body: CONTACT, handler: createContact },
//   ];
//
// A declaration's keys (see router.mjs): `access` ("customer" unless "public",
// "user" or "operator"), `role` (least standing: "foreman", "admin", "owner"),
// `area` (a permission area), `refusal` (the 403 text), `body` / `query`
// (schemas of validation.mjs), `partial` (nothing required, for PATCH), `handler`.
import * as login from "./auth/login.mjs";
import * as registration from "./auth/registration.mjs";
import * as accountLinks from "./auth/accountLinks.mjs";
import * as session from "./auth/session.mjs";
import * as profile from "./auth/profile.mjs";
import * as reviews from "./settings/reviews.mjs";
import * as appSettings from "./settings/appSettings.mjs";
import * as dataExport from "./settings/dataExport.mjs";
import * as nativeHandoff from "./auth/nativeHandoff.mjs";
import * as testAccounts from "./auth/testAccounts.mjs";
import * as businesses from "./businesses/businesses.mjs";
import * as personalWorkspace from "./businesses/personalWorkspace.mjs";
import * as navigation from "./shell/navigation.mjs";
import * as dashboardSettings from "./dashboard/dashboardSettings.mjs";
import * as overview from "./dashboard/overview.mjs";
import * as appearance from "./shell/appearance.mjs";
import * as search from "./shell/search.mjs";
import * as maintenance from "./shell/maintenance.mjs";
import * as analyticsEvents from "./shell/analyticsEvents.mjs";
import * as announcements from "./announcements/announcements.mjs";
import * as feedback from "./feedback/feedback.mjs";
import * as formAvailability from "./field-forms/availability.mjs";
import * as formTemplates from "./field-forms/templates.mjs";
import * as formSchedules from "./field-forms/schedules.mjs";
import * as fieldReports from "./field-forms/reports.mjs";
import * as reportPhotos from "./field-forms/photos.mjs";
import * as publicReviews from "./start/publicReviews.mjs";
import * as consoleCustomers from "./console/customers.mjs";
import * as consoleAudit from "./console/auditTrail.mjs";
import * as consoleDeletionRequests from "./console/deletionRequests.mjs";
import * as consoleReviews from "./console/reviews.mjs";
import * as accountDeletionRequest from "./settings/accountDeletionRequest.mjs";
import * as consoleAnnouncements from "./console/announcements.mjs";
import * as consoleImprovements from "./console/improvements.mjs";
import * as contacts from "./contacts/contacts.mjs";
import * as projects from "./field-notes/projects.mjs";
import * as projectAssignments from "./field-notes/projectAssignments.mjs";
import * as projectItems from "./field-notes/projectItems.mjs";
import * as projectSections from "./field-notes/projectSections.mjs";
import * as projectSchedule from "./field-notes/projectSchedule.mjs";
import * as projectTemplates from "./project-templates/projectTemplates.mjs";
import * as subcontractors from "./subcontractors/subcontractors.mjs";
import * as calendarEvents from "./calendar/events.mjs";
import * as calendarRange from "./calendar/calendarRange.mjs";
import * as equipmentReservations from "./equipment/equipmentReservations.mjs";
import * as calendarReminders from "./calendar/reminders.mjs";
import * as calendarProviders from "./calendar/providers.mjs";
import * as subcontractorRecords from "./subcontractors/subcontractorRecords.mjs";
import * as financeSuppliers from "./finance/suppliers.mjs";
import * as financePriceImports from "./finance/priceImports.mjs";
import * as financeLists from "./finance/financeLists.mjs";
import * as financeEstimates from "./finance/estimates.mjs";
import * as financeInvoices from "./finance/invoices.mjs";
import * as workspaceUsers from "./auth/workspaceUsers.mjs";
import * as classCodes from "./timekeeping/classCodes.mjs";
import * as timekeepingProjects from "./timekeeping/timekeepingProjects.mjs";
import * as timeEntries from "./timekeeping/timeEntries.mjs";
import * as timekeepingRates from "./timekeeping/rates.mjs";
import * as masterTimesheet from "./timekeeping/masterTimesheet.mjs";
import * as leads from "./leads/leads.mjs";
import * as leadActivities from "./leads/leadActivities.mjs";
import * as leadsColor from "./leads/leadsColor.mjs";
import * as commandCenterItems from "./command-center/items.mjs";
import * as commandCenterOrdering from "./command-center/ordering.mjs";
import * as commandCenterPreview from "./command-center/preview.mjs";
import * as commandCenterSeries from "./command-center/series.mjs";
import * as chatMessages from "./chat/messages.mjs";
import * as chatNotifications from "./chat/notifications.mjs";
import * as chatDevices from "./chat/devices.mjs";
import * as projectChat from "./chat/projectMessages.mjs";
import * as documentFolders from "./documents/folders.mjs";
import * as companyDocuments from "./documents/documents.mjs";
import * as employeeRecords from "./employees/employeeRecords.mjs";
import * as equipment from "./equipment/equipment.mjs";
import * as equipmentLogbooks from "./equipment/equipmentLogbooks.mjs";
import * as intelligence from "./intelligence/intelligence.mjs";
import * as timeline from "./timeline/timeline.mjs";

/** @type {{ routes?: import("../router.mjs").RouteDefinition[], testRoutes?: import("../router.mjs").RouteDefinition[] }[]} */
export const ROUTE_MODULES = [
  login,
  registration,
  accountLinks,
  session,
  profile,
  reviews,
  appSettings,
  dataExport,
  nativeHandoff,
  testAccounts,
  businesses,
  personalWorkspace,
  navigation,
  dashboardSettings,
  overview,
  appearance,
  search,
  maintenance,
  analyticsEvents,
  announcements,
  feedback,
  formAvailability,
  formTemplates,
  formSchedules,
  fieldReports,
  reportPhotos,
  publicReviews,
  consoleCustomers,
  consoleAudit,
  consoleDeletionRequests,
  consoleReviews,
  accountDeletionRequest,
  consoleAnnouncements,
  consoleImprovements,
  contacts,
  projects,
  projectAssignments,
  projectItems,
  projectSections,
  projectSchedule,
  projectTemplates,
  subcontractors,
  calendarEvents,
  calendarRange,
  equipmentReservations,
  calendarReminders,
  calendarProviders,
  subcontractorRecords,
  financeSuppliers,
  financePriceImports,
  financeLists,
  financeEstimates,
  financeInvoices,
  workspaceUsers,
  classCodes,
  timekeepingProjects,
  timeEntries,
  timekeepingRates,
  masterTimesheet,
  leads,
  leadActivities,
  leadsColor,
  commandCenterItems,
  commandCenterOrdering,
  commandCenterPreview,
  commandCenterSeries,
  chatMessages,
  chatNotifications,
  chatDevices,
  projectChat,
  documentFolders,
  companyDocuments,
  employeeRecords,
  equipment,
  equipmentLogbooks,
  intelligence,
  timeline,
];

/** Declares every module's routes on the router; test routes only with the controls. */
export function mountRoutes(router, { controls = false, modules = ROUTE_MODULES } = {}) {
  for (const module of modules) {
    for (const definition of module.routes ?? []) router.route(definition);
    if (!controls) continue;
    for (const definition of module.testRoutes ?? [])
      router.route({ access: "public", ...definition, path: `/__test__${definition.path}` });
  }
  return router;
}
