// The week view and the helpers the timesheet pages share; they live in components/, lib/ and api/.
export { WeeklyTimesheet, type WeeklyTimesheetProps } from "./components/WeeklyTimesheet";
export { PunchCorrectionForm } from "./components/PunchCorrectionForm";
export { loadAllTimeEntries } from "./api/loadAllTimeEntries";
export { workDateInZone, mondayOfWeek } from "./lib/timesheetDates";
