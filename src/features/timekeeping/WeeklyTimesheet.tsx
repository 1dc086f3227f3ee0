// The week view and the helpers the timesheet pages share; they live in components/, lib/ and records/timekeeping.
export { WeeklyTimesheet, type WeeklyTimesheetProps } from "./components/WeeklyTimesheet";
export { PunchCorrectionForm } from "./components/PunchCorrectionForm";
export { loadAllTimeEntries } from "@/records/timekeeping";
export { workDateInZone, mondayOfWeek } from "./lib/timesheetDates";
