// The seed, one module per resource. A feature adds its own module here (after
// the modules it builds on) instead of editing another's:
//
//   export default {
//     name: "contacts",
//     seed(store, context) { ... store.table("contacts").insert({ customer_id, ..., created_at: context.at(-3) }) },
//     grow(store, context, { count, customerId }) { ... count more records for benchmarks },
//   };
//
// `context` places dates relative to the service clock (context.at(days, hours),
// context.date(days)); `grow` is optional.
import customers from "./customers.mjs";
import businesses from "./businesses.mjs";
import announcements from "./announcements.mjs";
import feedback from "./feedback.mjs";
import searchRecords from "./searchRecords.mjs";
import contacts from "./contacts.mjs";
import publicReviews from "./publicReviews.mjs";
import projects from "./projects.mjs";
import subcontractorRecords from "./subcontractorRecords.mjs";
import subcontractorVisits from "./subcontractorVisits.mjs";
import timeline from "./timeline.mjs";
import consoleSeed from "./console.mjs";
import calendarProviders from "./calendarProviders.mjs";
import calendar from "./calendar.mjs";
import finance from "./finance.mjs";
import calendarSchedules from "./calendarSchedules.mjs";
import projectTemplateLibrary from "./projectTemplateLibrary.mjs";
import laborHistory from "./laborHistory.mjs";
import workforce from "./workforce.mjs";
import projectMembers from "./projectMembers.mjs";
import timekeeping from "./timekeeping.mjs";
import timekeepingRates from "./timekeepingRates.mjs";
import fieldForms from "./fieldForms.mjs";
import commandCenter from "./commandCenter.mjs";
import leads from "./leads.mjs";
import chat from "./chat.mjs";
import dashboard from "./dashboard.mjs";
import documents from "./documents.mjs";
import employeeRecords from "./employeeRecords.mjs";
import equipment from "./equipment.mjs";
import openedBusiness from "./openedBusiness.mjs";

export const SEED_MODULES = [
  customers,
  businesses,
  searchRecords,
  contacts,
  publicReviews,
  projects,
  subcontractorRecords,
  subcontractorVisits,
  timeline,
  consoleSeed,
  calendarProviders,
  calendar,
  finance,
  calendarSchedules,
  projectTemplateLibrary,
  laborHistory,
  workforce,
  projectMembers,
  timekeeping,
  timekeepingRates,
  fieldForms,
  commandCenter,
  leads,
  chat,
  dashboard,
  documents,
  employeeRecords,
  equipment,
  feedback,
  announcements,
  openedBusiness,
];
